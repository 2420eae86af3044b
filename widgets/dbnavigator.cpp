/*
 * Builds one tool button for each navigator action, with a drawn icon, a tooltip and a name, and
 * shows the subset given to setActions in that order. updateButtons enables each button from the
 * dataset's open state, edit state, current row and record count. It runs after any dataset signal
 * the navigator connects to and after every action. A button click goes through run to trigger,
 * which applies the before-action hook and, for Delete, a confirmation. trigger then calls the
 * matching Dataset method inside guarded and emits actionDone only when the whole step finished.
 */
#include "dbnavigator.h"

#include "dataset.h"
#include "guard.h"
#include "uiservices.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace
{

// Default button order from left to right; it differs from the enum's declaration order.
const DbNavigator::Action AllActions[] = { DbNavigator::Action::First, DbNavigator::Action::Prior,
    DbNavigator::Action::Next, DbNavigator::Action::Last, DbNavigator::Action::Insert, DbNavigator::Action::Delete, DbNavigator::Action::Edit,
    DbNavigator::Action::Post, DbNavigator::Action::Cancel };

// The tooltip shown until setHint replaces it; an action outside the switch gets an empty text.
QString defaultHint(DbNavigator::Action a)
{
    switch (a) {
    case DbNavigator::Action::First:
        return QStringLiteral("İlk kayıt");
    case DbNavigator::Action::Last:
        return QStringLiteral("Son kayıt");
    case DbNavigator::Action::Prior:
        return QStringLiteral("Önceki kayıt");
    case DbNavigator::Action::Next:
        return QStringLiteral("Sonraki kayıt");
    case DbNavigator::Action::Insert:
        return QStringLiteral("Yeni kayıt");
    case DbNavigator::Action::Delete:
        return QStringLiteral("Kaydı sil");
    case DbNavigator::Action::Edit:
        return QStringLiteral("Kaydı düzenle");
    case DbNavigator::Action::Post:
        return QStringLiteral("Kaydet");
    case DbNavigator::Action::Cancel:
        return QStringLiteral("İptal et");
    }
    return {};
}

// Flat glyphs drawn at run time, so the navigator needs no image files.
QIcon actionIcon(DbNavigator::Action a)
{
    // Drawn at 48x48 and shown at 16x16 (see setIconSize), so the glyph is scaled down smoothly.
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor color(0x2f, 0x5d, 0x8a);
    // Post gets its own color, Delete and Cancel share another, and all other actions use the
    // first one.
    if (a == DbNavigator::Action::Post)
        color = QColor(0x2e, 0x8b, 0x57);
    else if (a == DbNavigator::Action::Delete || a == DbNavigator::Action::Cancel)
        color = QColor(0xc0, 0x39, 0x2b);
    QPen pen(color, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // The brush fills the arrow triangles; Edit and Post turn it off so only their strokes are
    // drawn.
    p.setBrush(color);
    switch (a) {
    case DbNavigator::Action::Prior:
        p.drawPolygon(QPolygonF({ QPointF(32, 10), QPointF(14, 24), QPointF(32, 38) }));
        break;
    case DbNavigator::Action::First:
        p.drawLine(QPointF(12, 10), QPointF(12, 38));
        p.drawPolygon(QPolygonF({ QPointF(36, 10), QPointF(20, 24), QPointF(36, 38) }));
        break;
    case DbNavigator::Action::Last:
        p.drawLine(QPointF(36, 10), QPointF(36, 38));
        p.drawPolygon(QPolygonF({ QPointF(12, 10), QPointF(28, 24), QPointF(12, 38) }));
        break;
    case DbNavigator::Action::Next:
        p.drawPolygon(QPolygonF({ QPointF(16, 10), QPointF(34, 24), QPointF(16, 38) }));
        break;
    case DbNavigator::Action::Insert:
        p.drawLine(QPointF(24, 10), QPointF(24, 38));
        p.drawLine(QPointF(10, 24), QPointF(38, 24));
        break;
    case DbNavigator::Action::Delete:
        p.drawLine(QPointF(10, 24), QPointF(38, 24));
        break;
    case DbNavigator::Action::Edit: {
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(12, 36), QPointF(34, 14));
        p.drawLine(QPointF(10, 38), QPointF(16, 38));
        break;
    }
    case DbNavigator::Action::Post:
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({ QPointF(10, 25), QPointF(20, 35), QPointF(38, 13) }));
        break;
    case DbNavigator::Action::Cancel:
        p.drawLine(QPointF(13, 13), QPointF(35, 35));
        p.drawLine(QPointF(35, 13), QPointF(13, 35));
        break;
    }
    return QIcon(pm);
}

} // namespace

DbNavigator::DbNavigator(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Each action gets exactly one button, made here once; setActions only reorders, shows and
    // hides them.
    for (Action a : AllActions) {
        auto *b = new QToolButton(this);
        // Object and accessible names use the fixed English action name, not the tooltip.
        b->setObjectName(actionName(a));
        b->setAccessibleName(actionName(a));
        b->setIcon(actionIcon(a));
        b->setIconSize(QSize(16, 16));
        b->setToolTip(defaultHint(a));
        b->setAutoRaise(false);
        // TabFocus means a click does not take focus from the field being edited.
        b->setFocusPolicy(Qt::TabFocus);
        b->setMinimumSize(28, 26);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        connect(b, &QToolButton::clicked, this, [this, a] { run(a); });
        layout->addWidget(b);
        m_buttons.insert(a, b);
    }
    // Starts with all nine buttons shown in AllActions order.
    setActions(QVector<Action>(std::begin(AllActions), std::end(AllActions)));
}

void DbNavigator::setDataset(Dataset *dataset)
{
    // Drops every connection from the previous dataset so that its signals no longer update these
    // buttons.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        connect(dataset, &Dataset::reset, this, &DbNavigator::updateButtons);
        connect(dataset, &Dataset::stateChanged, this, &DbNavigator::updateButtons);
        connect(dataset, &Dataset::currentChanged, this, &DbNavigator::updateButtons);
        connect(dataset, &Dataset::rowInserted, this, &DbNavigator::updateButtons);
        connect(dataset, &Dataset::rowRemoved, this, &DbNavigator::updateButtons);
        // Buttons are refreshed when the dataset is destroyed as well.
        connect(dataset, &QObject::destroyed, this, &DbNavigator::updateButtons);
    }
    updateButtons();
}

void DbNavigator::setActions(const QVector<Action> &actions)
{
    m_actions = actions;
    // The layout is the QHBoxLayout created in the constructor.
    auto *layout = static_cast<QHBoxLayout *>(this->layout());
    // Every button is taken out and hidden first, so an action left out of the list stays hidden.
    for (QToolButton *b : std::as_const(m_buttons)) {
        layout->removeWidget(b);
        b->hide();
    }
    for (Action a : actions) {
        // Every action has a button from the constructor, so the value lookup finds one.
        layout->addWidget(m_buttons.value(a));
        m_buttons.value(a)->show();
    }
    updateButtons();
}

void DbNavigator::setHint(Action action, const QString &hint)
{
    m_buttons.value(action)->setToolTip(hint);
}

QString DbNavigator::actionName(Action action)
{
    switch (action) {
    case Action::First:
        return QStringLiteral("First");
    case Action::Last:
        return QStringLiteral("Last");
    case Action::Prior:
        return QStringLiteral("Prior");
    case Action::Next:
        return QStringLiteral("Next");
    case Action::Insert:
        return QStringLiteral("Insert");
    case Action::Delete:
        return QStringLiteral("Delete");
    case Action::Edit:
        return QStringLiteral("Edit");
    case Action::Post:
        return QStringLiteral("Post");
    case Action::Cancel:
        return QStringLiteral("Cancel");
    }
    return {};
}

void DbNavigator::updateButtons()
{
    const Dataset *ds = m_dataset;
    // With no dataset or a closed one, count is 0 and row is -1, which disables every button.
    const bool open = ds && ds->isOpen();
    const bool editing = open && ds->isEditing();
    const bool browsing = open && !editing;
    const int count = open ? ds->recordCount() : 0;
    const int row = open ? ds->recNo() : -1;
    // For example, with 5 rows and row 4 current, First and Prior are on while Next and Last are
    // off; with row 0 current it is the other way round.
    m_buttons.value(Action::First)->setEnabled(browsing && row > 0);
    m_buttons.value(Action::Last)->setEnabled(browsing && row >= 0 && row < count - 1);
    m_buttons.value(Action::Prior)->setEnabled(browsing && row > 0);
    m_buttons.value(Action::Next)->setEnabled(browsing && row >= 0 && row < count - 1);
    m_buttons.value(Action::Insert)->setEnabled(browsing);
    // Delete and Edit need at least one row.
    m_buttons.value(Action::Delete)->setEnabled(browsing && count > 0);
    m_buttons.value(Action::Edit)->setEnabled(browsing && count > 0);
    // While a row is being edited only Post and Cancel work; moving, inserting, deleting and
    // editing are off.
    m_buttons.value(Action::Post)->setEnabled(editing);
    m_buttons.value(Action::Cancel)->setEnabled(editing);
}

bool DbNavigator::trigger(Action action)
{
    Dataset *ds = m_dataset;
    if (!ds)
        return false;
    // carriedOut is set only at the end of the lambda, so a veto, a refused confirmation or a step
    // that does not finish leaves it false.
    bool carriedOut = false;
    guarded([&] {
        // The hook may read the database (a rights check): it runs guarded like the action.
        if (m_before && !m_before(action))
            return;
        // Only Delete asks for confirmation, and only after the hook has allowed it.
        if (action == Action::Delete
            && !ui().okCancel(QStringLiteral("Delete record?"), UiServices::applicationTitle()))
            return;
        switch (action) {
        case Action::First:
            ds->first();
            break;
        case Action::Last:
            ds->last();
            break;
        case Action::Prior:
            ds->prior();
            break;
        case Action::Next:
            ds->next();
            break;
        case Action::Insert:
            ds->insert();
            break;
        case Action::Delete:
            ds->remove();
            break;
        case Action::Edit:
            ds->edit();
            break;
        case Action::Post:
            ds->post();
            break;
        case Action::Cancel:
            ds->cancel();
            break;
        }
        carriedOut = true;
    });
    // Runs after failures too, since a failed step may still have changed the dataset's state.
    updateButtons();
    if (carriedOut)
        Q_EMIT actionDone(action);
    return carriedOut;
}

void DbNavigator::run(Action action)
{
    // A button click ignores the result; trigger already refreshed the buttons and emitted
    // actionDone where needed.
    trigger(action);
}
