#pragma once

#include "dataset.h"

#include <QMap>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <functional>

class QToolButton;

// A record navigator: a row of buttons, any subset of First, Prior, Next, Last, Insert, Delete,
// Edit, Post and Cancel, acting on one Dataset. Last reads only the last page of a paged list.
// The buttons are named after their action, carry tooltips, and are enabled by the dataset's
// state. Delete asks "Kaydı silmek istiyor musunuz?" (Evet/Hayır) first. Every
// action runs guarded: a failure shows the error box, and a failed post leaves the row being
// edited with what was typed.
class DbNavigator : public QWidget
{
    Q_OBJECT

public:
    enum class Action { Prior, Next, Insert, Delete, Edit, Post, Cancel, First, Last };
    Q_ENUM(Action)

    explicit DbNavigator(QWidget *parent = nullptr);

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }

    // The buttons shown, in this order (default: all nine).
    void setActions(const QVector<Action> &actions);
    QVector<Action> actions() const { return m_actions; }
    QToolButton *button(Action action) const { return m_buttons.value(action); }
    void setHint(Action action, const QString &hint);

    // Runs before an action; returning false drops it (e.g. a rights check).
    void setBeforeAction(std::function<bool(Action)> hook) { m_before = std::move(hook); }
    // The hook set; one that adds to it runs it too.
    const std::function<bool(Action)> &beforeAction() const { return m_before; }

    // Runs an action as its button does (also when the button is hidden or disabled).
    // Returns true when it was carried out.
    bool trigger(Action action);

    static QString actionName(Action action);

Q_SIGNALS:
    // An action was carried out (after the dataset did its part; not after a veto, a refused
    // confirmation or a failure).
    void actionDone(DbNavigator::Action action);

private:
    void updateButtons();
    void run(Action action);

    QPointer<Dataset> m_dataset;
    QVector<Action> m_actions;
    QMap<Action, QToolButton *> m_buttons;
    std::function<bool(Action)> m_before;
};
