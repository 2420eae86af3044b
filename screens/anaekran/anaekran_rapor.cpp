// The main screen's report object and the "Raporlar" menu: the designer on a template file.
#include "anaekran.h"
#include "datamodule.h"
#include "report.h"
#include "textutil.h"

// The report object carries the program's four report datasets: frxsiparismakbuzu,
// frxmusteriler, frxgelencagrilar and frxkullanici.
Report &Tanaekranform::frxReport1()
{
    if (!m_rapor) {
        m_rapor.reset(new Report);
        registerReportDatasets(*m_rapor, dm());
    }
    return *m_rapor;
}

void Tanaekranform::raporTasarla(const QString &relativePath)
{
    Report &rapor = frxReport1();
    rapor.load(programklasoru() + relativePath);
    rapor.design();
}

void Tanaekranform::RaporSilici::operator()(Report *r) const
{
    delete r;
}
