#pragma once

#include <QWidget>

namespace jxc {

// A status picture of a bill's head ("已完成", "已付款"): a red stamp painted with its text, tilted a
// little. Bills show and hide it by their state.
class StampLabel : public QWidget {
    Q_OBJECT
public:
    explicit StampLabel(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace jxc
