#pragma once

#include <QPixmap>
#include <QWidget>

namespace jxc {

// The band across the top of the main window: the picture "Title.jpg" beside the program, stretched;
// without it, a painted band with the program's name.
class TitleBand : public QWidget {
    Q_OBJECT
public:
    explicit TitleBand(const QString& programName, QWidget* parent = nullptr);

    bool hasPicture() const { return !m_picture.isNull(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QPixmap m_picture;
};

} // namespace jxc
