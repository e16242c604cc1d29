#include "NavigationFrame.h"

#include "HoverLabel.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

// Stand-ins for the frames' artwork, which is not part of the program.
QIcon pictureIcon(const QWidget* w, int index) {
    static const QStyle::StandardPixmap kIcons[] = {
        QStyle::SP_FileDialogDetailedView,
        QStyle::SP_FileDialogContentsView,
        QStyle::SP_FileDialogListView,
        QStyle::SP_DriveHDIcon,
        QStyle::SP_DirIcon,
        QStyle::SP_ComputerIcon,
    };
    return w->style()->standardIcon(kIcons[index % std::size(kIcons)]);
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
    for (int i = 0; i < spec.pictures.size(); ++i) {
        QAction* action = actionFor(spec.pictures[i]);
        if (action->icon().isNull()) action->setIcon(pictureIcon(this, i));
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
        connect(action, &QAction::changed, label,
                [label, action] { label->setEnabled(action->isEnabled()); });
        connect(label, &HoverLabel::clicked, action, &QAction::trigger);
        grid->addWidget(label, i / 2, i % 2);
        m_reports.append(label);
    }
    grid->setColumnStretch(2, 1);
    layout->addWidget(reports);
    layout->addStretch();
}

} // namespace jxc
