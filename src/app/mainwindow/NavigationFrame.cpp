/*
 * Builds one navigation frame on a white panel: a row of picture buttons above a two-column grid
 * of report labels. For each item, the constructor asks the caller's actionFor callback for a
 * QAction, so each button or label runs that action and follows its enabled state. An action with
 * no icon gets a coloured tile showing a caption character that tells it apart within the frame.
 * The created buttons and labels are kept for later lookup.
 */
#include "NavigationFrame.h"

#include "HoverLabel.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

// The character that tells a picture from its neighbours: the caption's first one that no other caption
// of the frame has (进货订单 and 进货退货 give 订 and 退).
QString distinctCharacter(const QString& caption, const QStringList& others) {
    // Each character is checked against the frame's other captions in turn. The comparison is by
    // text, so a second caption identical to this one is skipped too, not only this caption's own
    // entry.
    for (const QChar c : caption) {
        bool shared = false;
        for (const QString& other : others)
            shared = shared || (other != caption && other.contains(c));
        if (!shared) return QString(c);
    }
    // Reached when every character also occurs in another caption, or when the caption is empty;
    // in that case the result is empty as well.
    return caption.left(1);
}

// Stand-ins for the frames' artwork, which is not part of the program: a coloured tile with a character
// of the caption.
QIcon pictureIcon(const QString& character, const QFont& font, int index) {
    static const QColor kTiles[] = {QColor(0x2e, 0x75, 0xb6), QColor(0x38, 0x8e, 0x3c),
                                    QColor(0xc6, 0x6a, 0x1b), QColor(0x7b, 0x1f, 0xa2),
                                    QColor(0x00, 0x83, 0x8f)};
    QPixmap tile(96, 96);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    // The colours cycle by position: with five colours, the seventh picture (index 6) takes the
    // second one.
    const QColor base = kTiles[index % std::size(kTiles)];
    QLinearGradient g(0, 0, 0, 96);
    g.setColorAt(0, base.lighter(130));
    g.setColorAt(1, base);
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    // A 4-pixel margin on each side leaves an 88-pixel rounded square inside the 96-pixel tile.
    p.drawRoundedRect(QRectF(4, 4, 88, 88), 16, 16);
    QFont f = font;
    f.setPixelSize(48);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(tile.rect(), Qt::AlignCenter, character);
    return QIcon(tile);
}

} // namespace

NavigationFrame::NavigationFrame(const NavigationFrameSpec& spec, const ActionFor& actionFor, QWidget* parent)
    : QFrame(parent), m_spec(spec) {
    setObjectName(spec.objectName);
    setProperty("frameClass", spec.className);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(24);

    auto* pictures = new QWidget(this);
    pictures->setObjectName(QStringLiteral("pnlPictures"));
    auto* row = new QHBoxLayout(pictures);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    QList<QAction*> actions;
    QStringList captions;
    // All captions are gathered before any icon is made, because distinctCharacter compares
    // against the whole frame.
    for (const NavigationItem& item : spec.pictures) {
        actions.append(actionFor(item));
        captions.append(actions.last()->text());
    }
    for (int i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        // Only an action without an icon gets a tile. A shared action is the same QAction in every
        // frame that names it, so acPay keeps the tile from the 进货管理 frame when it reaches 财务管理.
        if (action->icon().isNull())
            action->setIcon(pictureIcon(distinctCharacter(captions[i], captions), font(), i));
        action->setIconVisibleInMenu(false);
        auto* button = new QToolButton(pictures);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize({48, 48});
        button->setAutoRaise(true);
        button->setMinimumWidth(96);
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button);
        m_pictures.append(button);
    }
    row->addStretch();
    layout->addWidget(pictures);

    auto* reports = new QWidget(this);
    reports->setObjectName(QStringLiteral("pnlReports"));
    auto* grid = new QGridLayout(reports);
    grid->setContentsMargins(8, 0, 0, 0);
    grid->setHorizontalSpacing(48);
    grid->setVerticalSpacing(12);
    for (int i = 0; i < spec.reports.size(); ++i) {
        QAction* action = actionFor(spec.reports[i]);
        auto* label = new HoverLabel(action->text(), reports);
        label->setEnabled(action->isEnabled());
        // A label is not bound to the action, so its enabled state is copied now and again on each
        // change of the action.
        connect(action, &QAction::changed, label,
                [label, action] { label->setEnabled(action->isEnabled()); });
        connect(label, &HoverLabel::clicked, action, &QAction::trigger);
        // Labels fill two columns row by row: the sixth report (i = 5) goes to row 2, column 1.
        grid->addWidget(label, i / 2, i % 2);
        m_reports.append(label);
    }
    // An empty third column takes the spare width, holding both label columns to the left.
    grid->setColumnStretch(2, 1);
    layout->addWidget(reports);
    layout->addStretch();
}

} // namespace jxc
