/*
 * Makes the okuma and yazma columns of the rights grid into check boxes over the shared dataset,
 * and marks the right names that Yetki::kullanilmiyor reports with a grey " (kullanılmıyor)"
 * suffix. data reads a check column from the row being edited when that row is the dataset's
 * current one, so a tick shows before it is stored. setData moves the dataset to the clicked row,
 * puts it in edit and writes 1 or 0, and leaves storing to the dataset when the row is left.
 */
#include "yetkimodel.h"

#include "dataset.h"
#include "guard.h"
#include "yetki.h"

#include <QColor>

YetkiModel::YetkiModel(QObject *parent)
    : DatasetModel(parent)
{
}

// Field names compare case-insensitively, so "Okuma" or "YAZMA" count as check columns too.
bool YetkiModel::isCheckColumn(int column) const
{
    const QString field = fieldAt(column);
    return field.compare(QLatin1String("okuma"), Qt::CaseInsensitive) == 0
        || field.compare(QLatin1String("yazma"), Qt::CaseInsensitive) == 0;
}

QVariant YetkiModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (!isCheckColumn(index.column())) {
        // Rights kept from older installations that nothing checks say so.
        const bool yetkiadi = fieldAt(index.column()).compare(QLatin1String("yetkiadi"), Qt::CaseInsensitive) == 0;
        // The test reads the stored EditRole text, so the suffix added for display never feeds
        // back into it.
        const bool bos = yetkiadi && Yetki::kullanilmiyor(DatasetModel::data(index, Qt::EditRole).toString());
        if (bos && role == Qt::DisplayRole)
            return DatasetModel::data(index, role).toString() + QStringLiteral(" (kullanılmıyor)");
        if (bos && role == Qt::ForegroundRole)
            return QColor(Qt::gray);
        return DatasetModel::data(index, role);
    }
    // The row being edited shows what was ticked, not what is stored.
    const Dataset *ds = dataset();
    if (!ds)
        return {};
    // Other rows, or any row when nothing is being edited, come from valueAt, the stored value of
    // that row.
    const QVariant v = ds->isEditing() && index.row() == ds->recNo()
        ? ds->value(fieldAt(index.column()))
        : ds->valueAt(index.row(), fieldAt(index.column()));
    switch (role) {
    case Qt::CheckStateRole:
        // Only the integer 1 ticks the box; null, 0 or any other value shows unticked.
        return v.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
    case Qt::EditRole:
        return v;
    default:
        // A check column shows no text: every role but CheckState and Edit, DisplayRole included,
        // is empty.
        return {};
    }
}

Qt::ItemFlags YetkiModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = DatasetModel::flags(index);
    // ItemIsUserCheckable lets the view toggle the box and call setData with CheckStateRole.
    if (index.isValid() && isCheckColumn(index.column()))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool YetkiModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Dataset *ds = dataset();
    // Only check states on check columns are written here; any other edit is refused with false.
    if (!ds || !index.isValid() || role != Qt::CheckStateRole || !isCheckColumn(index.column()))
        return false;
    const bool ok = guarded([&] {
        // Moving to the row stores the row left; then this row is edited.
        ds->setRecNo(index.row());
        ds->edit();
        // Qt::Checked becomes 1 and anything else, PartiallyChecked included, becomes 0, the same
        // coding data reads back.
        ds->setValue(fieldAt(index.column()), value.toInt() == Qt::Checked ? 1 : 0);
    });
    // Emitted whatever guarded returned, so the view re-reads the cell from data.
    Q_EMIT dataChanged(index, index, { Qt::CheckStateRole });
    return ok;
}
