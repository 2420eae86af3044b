// The main screen's report object and the "Raporlar" menu: the designer on a template file.
#include "anaekran.h"
#include "textutil.h"

#if __has_include("report.h")
#include "report.h"
#define TAVLORA_RAPOR 1
#endif

#ifdef TAVLORA_RAPOR
Report &Tanaekranform::frxReport1()
{
    if (!m_rapor) {
        m_rapor.reset(new Report);
    }
    return *m_rapor;
}

void Tanaekranform::raporTasarla(const QString &relativePath)
{
    Report &rapor = frxReport1();
    rapor.load(programklasoru() + relativePath);
    rapor.design();
}
#else
#include "errors.h"

Report &Tanaekranform::frxReport1()
{
    throw AppError(QStringLiteral("Rapor modülü bu sürümde yok"));
}

void Tanaekranform::raporTasarla(const QString &)
{
    frxReport1();
}
#endif

void Tanaekranform::RaporSilici::operator()(Report *r) const
{
#ifdef TAVLORA_RAPOR
    delete r;
#else
    Q_UNUSED(r);
#endif
}
