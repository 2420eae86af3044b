#pragma once

#include "datasetmodel.h"

// The rights grid's model: the rows of kullaniciyetki with "Okuma" and "Yazma" as check boxes.
// Ticking a box moves the dataset to that row and puts the value into the row being edited;
// the row is stored when it is left, like any edited row.
class YetkiModel : public DatasetModel
{
    Q_OBJECT

public:
    explicit YetkiModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    bool isCheckColumn(int column) const;
};
