#pragma once

#include "TemplateDocument.h"

#include <QWidget>

class QLabel;
class QStackedWidget;

namespace jxc::printing {

class BandPropertyEditor;
class ObjectPropertyEditor;
class PagePropertyEditor;

// The property panel: the selected objects, else the picked band, else the page.
class PropertyPanel : public QWidget {
    Q_OBJECT
public:
    PropertyPanel(TemplateDocument* doc, QWidget* parent = nullptr);
    void show(const ObjectRefs& objects, int band);
    void setSourceNames(const QStringList& names);
    void refresh();

private:
    TemplateDocument* m_doc;
    QLabel* m_title;
    QStackedWidget* m_stack;
    ObjectPropertyEditor* m_objects;
    BandPropertyEditor* m_band;
    PagePropertyEditor* m_page;
};

} // namespace jxc::printing
