/*
 * A titled, scrollable property panel holding three editors in a stack: one for objects, one for a
 * band and one for the page. Only one editor is visible at a time. show picks the editor and its
 * title, and refresh updates only the visible editor. All three editors work on the same
 * TemplateDocument. The constructor ends by calling show with nothing selected, so the panel opens
 * on the page editor.
 */
#include "PropertyPanel.h"

#include "BandPropertyEditor.h"
#include "ObjectPropertyEditor.h"
#include "PagePropertyEditor.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace jxc::printing {

PropertyPanel::PropertyPanel(TemplateDocument* doc, QWidget* parent) : QWidget(parent), m_doc(doc) {
    m_title = new QLabel(this);
    QFont f = m_title->font();
    f.setBold(true);
    m_title->setFont(f);
    m_title->setContentsMargins(6, 4, 6, 4);
    m_stack = new QStackedWidget(this);
    // The Maximum vertical policy, together with the stretch added below, keeps the stack at its
    // natural height instead of filling the panel.
    m_stack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_objects = new ObjectPropertyEditor(doc, m_stack);
    m_band = new BandPropertyEditor(doc, m_stack);
    m_page = new PagePropertyEditor(doc, m_stack);
    m_stack->addWidget(m_objects);
    m_stack->addWidget(m_band);
    m_stack->addWidget(m_page);
    // The editors keep their natural height; the room below stays empty.
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_stack);
    column->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(content);
    // The content tracks the viewport's width, so a scroll bar only appears when the editors are
    // taller than the panel.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_title);
    layout->addWidget(scroll, 1);
    show({}, -1);
}

// Selected objects take priority. A band index of 0 or more is used only when no objects are
// passed, and anything else shows the page. For example, show({}, 2) shows the band editor for
// band 2.
void PropertyPanel::show(const ObjectRefs& objects, int band) {
    if (!objects.isEmpty()) {
        m_title->setText(QStringLiteral("对象属性"));
        m_objects->setObjects(objects);
        m_stack->setCurrentWidget(m_objects);
    } else if (band >= 0) {
        m_title->setText(QStringLiteral("带区属性"));
        m_band->setBand(band);
        m_stack->setCurrentWidget(m_band);
    } else {
        m_title->setText(QStringLiteral("页面设置"));
        m_page->refresh();
        m_stack->setCurrentWidget(m_page);
    }
}

void PropertyPanel::setSourceNames(const QStringList& names) {
    m_band->setSourceNames(names);
}

// Hidden editors are skipped; show loads their data again when it brings one forward.
void PropertyPanel::refresh() {
    if (m_stack->currentWidget() == m_objects) m_objects->refresh();
    if (m_stack->currentWidget() == m_band) m_band->refresh();
    if (m_stack->currentWidget() == m_page) m_page->refresh();
}

} // namespace jxc::printing
