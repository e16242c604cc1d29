/*
 * Builds and runs the template designer dialog. A QMainWindow placed inside the dialog holds the
 * canvas with rulers, the tool bars, and the field and property docks, all working on one
 * TemplateDocument. Edits go through the document, whose changed signal drives documentChanged to
 * refresh the field list, property panel, rulers and title. Canvas signals update the
 * selection-dependent actions, the zoom text and the pointer readout. Copy and paste use an
 * in-memory list of objects, not the system clipboard. Closing goes through confirmClose so a
 * modified template can be saved through the handler first.
 */
#include "ReportDesigner.h"

#include "BandNames.h"
#include "FieldListWidget.h"
#include "PrintReport.h"
#include "PropertyPanel.h"
#include "RulerWidget.h"
#include "db/Messages.h"
#include "db/forms/ScreenFit.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc::printing {

namespace {
// Preset zoom factors for the combo box, shown as rounded percentages.
const double kZooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0};
// Each paste shifts the copies this many millimetres right and down.
constexpr double kPasteOffsetMm = 2;
} // namespace

ReportDesigner::ReportDesigner(ReportInput input, QWidget* parent)
    : QDialog(parent), m_input(std::move(input)) {
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    fitToScreen(this, {1360, 860});
    // A main window for its tool bars and docks, inside the dialog: its constructor always makes a
    // top-level window, so the flags are reset afterwards.
    auto* window = new QMainWindow(this);
    window->setWindowFlags(Qt::Widget);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(window);

    m_canvas = new DesignCanvas(&m_doc);
    m_scroll = new QScrollArea;
    m_scroll->setWidget(m_canvas);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_hRuler = new RulerWidget(Qt::Horizontal);
    m_vRuler = new RulerWidget(Qt::Vertical);
    auto* corner = new QWidget;
    // The empty corner fills the grid's top-left cell, so the rulers line up with the scroll area.
    corner->setFixedSize(RulerWidget::kThickness, RulerWidget::kThickness);
    auto* central = new QWidget;
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(corner, 0, 0);
    grid->addWidget(m_hRuler, 0, 1);
    grid->addWidget(m_vRuler, 1, 0);
    grid->addWidget(m_scroll, 1, 1);
    window->setCentralWidget(central);

    m_fields = new FieldListWidget;
    m_fields->setInput(m_input);
    auto* fieldDock = new QDockWidget(QStringLiteral("数据字段"), window);
    fieldDock->setObjectName(QStringLiteral("fields"));
    fieldDock->setWidget(m_fields);
    fieldDock->setFeatures(QDockWidget::DockWidgetMovable);
    window->addDockWidget(Qt::LeftDockWidgetArea, fieldDock);
    m_properties = new PropertyPanel(&m_doc);
    m_properties->setSourceNames(m_input.sourceNames());
    auto* propertyDock = new QDockWidget(QStringLiteral("属性"), window);
    propertyDock->setObjectName(QStringLiteral("properties"));
    propertyDock->setWidget(m_properties);
    propertyDock->setFeatures(QDockWidget::DockWidgetMovable);
    window->addDockWidget(Qt::RightDockWidgetArea, propertyDock);
    // Initial dock widths in pixels: 220 for the fields, 290 for the properties.
    window->resizeDocks({fieldDock, propertyDock}, {220, 290}, Qt::Horizontal);

    m_position = new QLabel;
    window->statusBar()->addWidget(m_position, 1);
    window->statusBar()->addPermanentWidget(
        new QLabel(QStringLiteral("Ctrl+滚轮缩放，方向键微调（Shift 5 毫米）")));
    buildTools(window);

    connect(&m_doc, &TemplateDocument::changed, this, &ReportDesigner::documentChanged);
    connect(m_doc.undoStack(), &QUndoStack::cleanChanged, this, &ReportDesigner::updateTitle);
    connect(m_canvas, &DesignCanvas::selectionChanged, this, &ReportDesigner::selectionChanged);
    connect(m_canvas, &DesignCanvas::toolDone, this, [this] { m_toolActions.first()->setChecked(true); });
    connect(m_canvas, &DesignCanvas::zoomChanged, this, [this](double z) {
        // A zoom of 1.25 shows as "125%".
        m_zoom->setEditText(QStringLiteral("%1%").arg(qRound(z * 100)));
        updateRulers();
    });
    connect(m_canvas, &DesignCanvas::pointerMoved, this, [this](int band, QPointF mm) {
        const CanvasGeometry g = m_canvas->geometry();
        m_position->setText(band < 0 ? QString()
                                     : QStringLiteral("%1：%2, %3 毫米")
                                           .arg(bandKindName(m_doc.band(band).kind))
                                           .arg(mm.x(), 0, 'f', 1)
                                           .arg(mm.y(), 0, 'f', 1));
        // The millimetre position is mapped to canvas pixels, then to dialog coordinates.
        // Subtracting each ruler's own offset gives the marker in ruler coordinates, and -1 hides
        // the markers when the pointer is over no band.
        const QPoint at = m_canvas->mapTo(this, g.toPx(band < 0 ? 0 : band, mm).toPoint());
        m_hRuler->setMarker(band < 0 ? -1 : at.x() - m_hRuler->mapTo(this, QPoint()).x());
        m_vRuler->setMarker(band < 0 ? -1 : at.y() - m_vRuler->mapTo(this, QPoint()).y());
    });
    connect(m_fields, &FieldListWidget::insertRequested, this, &ReportDesigner::insertText);
    // Scrolling, or a change in scroll range, moves the canvas against the rulers, so they are
    // recomputed.
    for (QScrollBar* bar : {m_scroll->horizontalScrollBar(), m_scroll->verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, &ReportDesigner::updateRulers);
        connect(bar, &QScrollBar::rangeChanged, this, &ReportDesigner::updateRulers);
    }
    // Starts from an empty template, which also clears the selection and the current band.
    setTemplate(ReportTemplate{});
}

void ReportDesigner::buildTools(QMainWindow* window) {
    auto* file = window->addToolBar(QStringLiteral("文件"));
    file->setObjectName(QStringLiteral("file"));
    file->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* save = file->addAction(QStringLiteral("保存"), this, &ReportDesigner::save);
    save->setShortcut(QKeySequence::Save);
    QAction* preview = file->addAction(QStringLiteral("预览"), this, &ReportDesigner::preview);
    preview->setShortcut(Qt::Key_F9);
    file->addSeparator();
    QAction* undo = m_doc.undoStack()->createUndoAction(this, QStringLiteral("撤销"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = m_doc.undoStack()->createRedoAction(this, QStringLiteral("重做"));
    redo->setShortcut(QKeySequence::Redo);
    file->addAction(undo);
    file->addAction(redo);

    auto* tools = window->addToolBar(QStringLiteral("对象"));
    tools->setObjectName(QStringLiteral("tools"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* group = new QActionGroup(this);
    const std::pair<const char*, DesignCanvas::Tool> kinds[] = {
        {"选择", DesignCanvas::Tool::Select},  {"文本", DesignCanvas::Tool::Text},
        {"线条", DesignCanvas::Tool::Line},    {"矩形", DesignCanvas::Tool::Rectangle},
        {"图片", DesignCanvas::Tool::Picture}, {"条码", DesignCanvas::Tool::Barcode}};
    for (const auto& [name, tool] : kinds) {
        QAction* a = tools->addAction(QString::fromUtf8(name));
        a->setCheckable(true);
        a->setActionGroup(group);
        a->setToolTip(tool == DesignCanvas::Tool::Select
                          ? QStringLiteral("选择、移动和调整对象")
                          : QStringLiteral("在带区中拖出一个%1").arg(a->text()));
        // A structured binding cannot be captured directly before C++20, so tool is copied into an
        // init-capture.
        connect(a, &QAction::triggered, this, [this, tool = tool] { m_canvas->setTool(tool); });
        m_toolActions << a;
    }
    // The Select tool is first in the list and starts checked.
    m_toolActions.first()->setChecked(true);
    tools->addSeparator();
    QAction* del = tools->addAction(QStringLiteral("删除"), this,
                                    [this] { m_doc.deleteObjects(m_canvas->selection()); });
    del->setShortcut(QKeySequence::Delete);
    // Delete fires only while focus is within a widget that carries the action.
    del->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QAction* copy = tools->addAction(QStringLiteral("复制"), this, &ReportDesigner::copySelection);
    copy->setShortcut(QKeySequence::Copy);
    QAction* paste = tools->addAction(QStringLiteral("粘贴"), this, &ReportDesigner::paste);
    paste->setShortcut(QKeySequence::Paste);
    // Delete and copy need a selection. Paste is not listed here; it checks the clipboard and
    // target band itself.
    m_selectionActions << del << copy;

    auto* align = window->addToolBar(QStringLiteral("对齐"));
    align->setObjectName(QStringLiteral("align"));
    align->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const std::pair<const char*, Alignment> aligns[] = {
        {"左对齐", Alignment::Left},    {"右对齐", Alignment::Right},     {"顶对齐", Alignment::Top},
        {"底对齐", Alignment::Bottom},  {"水平居中", Alignment::HCenter}, {"垂直居中", Alignment::VCenter},
        {"同宽", Alignment::SameWidth}, {"同高", Alignment::SameHeight}};
    for (const auto& [name, how] : aligns) {
        QAction* a = align->addAction(QString::fromUtf8(name), this,
                                      [this, how = how] { m_doc.align(m_canvas->selection(), how); });
        a->setToolTip(QStringLiteral("以第一个选中的对象为准"));
        m_alignActions << a;
    }

    auto* view = window->addToolBar(QStringLiteral("带区和视图"));
    view->setObjectName(QStringLiteral("view"));
    view->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* bands = new QMenu(this);
    for (BandKind kind : allBandKinds())
        bands->addAction(bandKindName(kind), this, [this, kind] { addBand(kind); });
    auto* addBandButton = new QToolButton;
    addBandButton->setText(QStringLiteral("添加带区"));
    addBandButton->setMenu(bands);
    addBandButton->setPopupMode(QToolButton::InstantPopup);
    view->addWidget(addBandButton);
    view->addAction(QStringLiteral("删除带区"), this, &ReportDesigner::deleteCurrentBand);
    view->addSeparator();
    QAction* snap = view->addAction(QStringLiteral("网格对齐"));
    snap->setCheckable(true);
    snap->setChecked(true);
    snap->setToolTip(QStringLiteral("移动和调整时对齐到 1 毫米网格"));
    connect(snap, &QAction::toggled, m_canvas, &DesignCanvas::setSnapToGrid);
    m_zoom = new QComboBox;
    // Item data 0 marks "fit width"; the preset items carry their factor.
    m_zoom->addItem(QStringLiteral("适合宽度"), 0.0);
    for (double z : kZooms)
        m_zoom->addItem(QStringLiteral("%1%").arg(qRound(z * 100)), z);
    m_zoom->setEditable(true);
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    m_zoom->setCurrentIndex(m_zoom->findData(1.0));
    connect(m_zoom, &QComboBox::activated, this, [this](int i) {
        const double z = m_zoom->itemData(i).toDouble();
        if (z > 0)
            m_canvas->setZoom(z);
        else
            fitWidth();
    });
    // A typed percentage.
    connect(m_zoom->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        bool ok = false;
        // A typed "150 %" becomes 150, giving zoom 1.5; text that is not a number, or is 0 or
        // less, is ignored.
        const double percent = m_zoom->currentText().remove(u'%').trimmed().toDouble(&ok);
        if (ok && percent > 0) m_canvas->setZoom(percent / 100);
    });
    view->addWidget(new QLabel(QStringLiteral(" 缩放 ")));
    view->addWidget(m_zoom);
    // Every action with a shortcut, found recursively among the dialog's descendants, is also
    // added to the dialog so its shortcut works there.
    for (QAction* a : findChildren<QAction*>())
        if (!a->shortcut().isEmpty()) addAction(a);
}

bool ReportDesigner::load(const QByteArray& bytes, QStringList* errors) {
    if (!m_doc.load(bytes, errors)) return false;
    // Old selection references may not exist in the loaded template, so the selection is cleared;
    // a failed load leaves it as it was.
    m_canvas->setSelection({});
    return true;
}

void ReportDesigner::setTemplate(ReportTemplate tpl) {
    m_doc.setTemplate(std::move(tpl));
    m_canvas->setSelection({});
    m_canvas->setCurrentBand(-1);
}

bool ReportDesigner::save() {
    // If there is no handler or the handler refuses, save returns false and the document stays
    // marked modified.
    if (!m_saveHandler || !m_saveHandler(m_doc.save())) return false;
    m_doc.markSaved();
    return true;
}

void ReportDesigner::preview() {
    printReport(m_doc.tpl(), m_input, true, this);
}

void ReportDesigner::copySelection() {
    m_clipboard.clear();
    for (const ObjectRef& r : m_canvas->selection())
        m_clipboard << m_doc.object(r);
}

void ReportDesigner::paste() {
    const int band = m_canvas->targetBand();
    // Nothing is pasted without a target band or copied objects.
    if (band < 0 || m_clipboard.isEmpty()) return;
    ObjectRefs pasted;
    // The macro makes the whole paste a single undo step.
    m_doc.undoStack()->beginMacro(QStringLiteral("粘贴"));
    for (ReportObject o : m_clipboard) {
        o.x += kPasteOffsetMm;
        o.y += kPasteOffsetMm;
        pasted << m_doc.addObject(band, o);
    }
    m_doc.undoStack()->endMacro();
    // The next paste lands beside this one.
    for (ReportObject& o : m_clipboard) {
        o.x += kPasteOffsetMm;
        o.y += kPasteOffsetMm;
    }
    m_canvas->setSelection(pasted);
}

void ReportDesigner::addBand(BandKind kind) {
    Band band;
    band.kind = kind;
    // Master data bands start 6 mm high and every other band 10 mm; a master band is bound to the
    // first data source, if there is one.
    band.height = kind == BandKind::MasterData ? 6 : 10;
    if (kind == BandKind::MasterData && !m_input.sourceNames().isEmpty())
        band.dataSource = m_input.sourceNames().first();
    m_canvas->setCurrentBand(m_doc.addBand(band));
}

void ReportDesigner::deleteCurrentBand() {
    const int band = m_canvas->currentBand();
    // Without a picked band there is only a message.
    if (band < 0) return ShowMsg(QStringLiteral("请先点击带区的标题栏选中要删除的带区。"));
    // The user is asked only when the band still holds objects; declining keeps the band.
    if (!m_doc.band(band).objects.isEmpty() && !Ask(QStringLiteral("带区中的对象将一起删除，是否继续？")))
        return;
    m_doc.deleteBand(band);
}

void ReportDesigner::insertText(const QString& text) {
    const int band = m_canvas->targetBand();
    if (band < 0) return;
    // A text object is made as the text tool would make it from an empty rectangle at 0,0. It gets
    // the field text and becomes the selection.
    ReportObject o = DesignCanvas::newObject(DesignCanvas::Tool::Text, QRectF(0, 0, 0, 0));
    o.text = text;
    m_canvas->setSelection({m_doc.addObject(band, o)});
}

void ReportDesigner::fitWidth() {
    // pxPerMm already includes the zoom, so dividing by it gives the page width at 100%. For
    // example, 210 mm × 7.56 px/mm at zoom 2 gives 793.8 px. The new zoom is the room left beside
    // the gutters divided by this width.
    const double pagePx = m_doc.tpl().page.sizeMm().width() * m_canvas->pxPerMm() / m_canvas->zoom();
    const double room = m_scroll->viewport()->width() - 2 * CanvasGeometry::kGutter;
    // A viewport of 100 px or less is taken as not yet laid out, and the zoom is kept.
    if (pagePx > 0 && room > 100) m_canvas->setZoom(room / pagePx);
}

void ReportDesigner::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first showing fits the width; later shows keep the user's zoom.
    if (m_fitted) return;
    m_fitted = true;
    // After the layout has given the viewport its size.
    QTimer::singleShot(0, this, &ReportDesigner::fitWidth);
}

void ReportDesigner::documentChanged() {
    QString master;
    // The first master data band's source tells the field list which source is the master; with no
    // such band it gets an empty name.
    for (const Band& b : m_doc.tpl().bands)
        if (b.kind == BandKind::MasterData) {
            master = b.dataSource;
            break;
        }
    m_fields->setMasterSource(master);
    m_properties->refresh();
    updateRulers();
    updateTitle();
}

void ReportDesigner::selectionChanged() {
    const int n = int(m_canvas->selection().size());
    for (QAction* a : m_selectionActions)
        a->setEnabled(n > 0);
    for (QAction* a : m_alignActions)
        a->setEnabled(n > 1);
    m_properties->show(m_canvas->selection(), m_canvas->currentBand());
}

void ReportDesigner::updateRulers() {
    const CanvasGeometry g = m_canvas->geometry();
    const QPoint canvasAt = m_canvas->mapTo(this, QPoint());
    const double dx = canvasAt.x() - m_hRuler->mapTo(this, QPoint()).x();
    const double dy = canvasAt.y() - m_vRuler->mapTo(this, QPoint()).y();
    // The horizontal ruler has a single segment, starting at the content's left edge and as wide
    // as the content in millimetres.
    m_hRuler->setScale(g.pxPerMm(), {{dx + g.contentLeft(), g.contentWidthMm()}});
    QList<RulerWidget::Segment> bands;
    // The vertical ruler has one segment per band, starting at the band's top in ruler coordinates
    // and as long as its height in millimetres.
    for (int b = 0; b < g.bandCount(); ++b)
        bands << RulerWidget::Segment{dy + g.bandRect(b).top(), m_doc.band(b).height};
    m_vRuler->setScale(g.pxPerMm(), bands);
}

void ReportDesigner::updateTitle() {
    const QString name = m_doc.tpl().name.isEmpty() ? QStringLiteral("未命名") : m_doc.tpl().name;
    // The " *" suffix marks a template with unsaved changes.
    setWindowTitle(
        QStringLiteral("报表设计 - %1%2").arg(name, m_doc.isModified() ? QStringLiteral(" *") : QString()));
}

bool ReportDesigner::confirmClose() {
    // Without changes, or without a handler to save through, closing goes ahead.
    if (!m_doc.isModified() || !m_saveHandler) return true;
    // Declining to save still closes; only a failed save keeps the dialog open.
    if (!Ask(QStringLiteral("报表已修改，是否保存？"))) return true;
    return save();
}

void ReportDesigner::closeEvent(QCloseEvent* event) {
    if (confirmClose())
        event->accept();
    else
        event->ignore();
}

void ReportDesigner::reject() {
    // Escape and the close button go through the same check before the dialog ends as rejected.
    if (confirmClose()) QDialog::done(QDialog::Rejected);
}

} // namespace jxc::printing
