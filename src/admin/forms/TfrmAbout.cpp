/*
 * Builds the about dialog: a drawn emblem beside the product name, the version with its build
 * date, the runtime libraries and a clickable address. A single button accepts the dialog. The
 * static helpers supply each text, so the labels are filled from them.
 */
#include "TfrmAbout.h"

#include "db/LibraryVersions.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

// The emblem is painted at run time into a transparent 96×96 pixmap. It is a rounded square inset
// 4 px on each side (88 px wide, 14 px corners) with the text centred in the same rectangle.
QPixmap emblem() {
    QPixmap pixmap(96, 96);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x2f, 0x6f, 0xb3));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(4, 4, 88, 88), 14, 14);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(4, 4, 88, 88), Qt::AlignCenter, QStringLiteral("进销存"));
    return pixmap;
}

} // namespace

QString TfrmAbout::productName() {
    return QStringLiteral("商务管理软件");
}

QString TfrmAbout::versionText() {
    // QStringLiteral needs a literal, so JXC_VERSION must expand to a string literal at build
    // time.
    return QStringLiteral(JXC_VERSION);
}

QString TfrmAbout::buildDate() {
    // __DATE__ is "Mmm dd yyyy" in the C locale, the day padded with a blank.
    const QString text = QString::fromLatin1(__DATE__).simplified();
    // The C locale makes the English month abbreviation parse whatever the user's locale is. Text
    // that does not parse gives an invalid date, which prints as an empty string.
    return QLocale::c().toDate(text, QStringLiteral("MMM d yyyy")).toString(QStringLiteral("yyyy-MM-dd"));
}

QString TfrmAbout::websiteUrl() {
    return QStringLiteral("https://www.example.com/");
}

TfrmAbout::TfrmAbout(QWidget* parent)
    : TfrmDialogBase(parent), m_version(new QLabel(this)), m_libraries(new QLabel(this)),
      m_website(new QLabel(this)) {
    setWindowTitle(QStringLiteral("关于本系统"));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgLogo"));
    picture->setPixmap(emblem());
    auto* product = new QLabel(productName(), this);
    product->setObjectName(QStringLiteral("lblProduct"));
    QFont big = product->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    product->setFont(big);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    // The label reads "版本：" followed by the version, with the build date in full-width
    // parentheses.
    m_version->setText(QStringLiteral("版本：%1（%2）").arg(versionText(), buildDate()));
    QStringList libraries;
    // Each library appears as "name version", and the list is joined with a full-width comma.
    for (const auto& [name, version] : LibraryVersions())
        libraries << name + QLatin1Char(' ') + version;
    m_libraries->setObjectName(QStringLiteral("lblLibraries"));
    m_libraries->setText(QStringLiteral("运行库：") + libraries.join(QStringLiteral("，")));
    m_libraries->setWordWrap(true);
    m_website->setObjectName(QStringLiteral("lblWebsite"));
    // The address serves as both the link target and its visible text. Rich text together with
    // open-external-links lets a click open it in the system browser.
    m_website->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(websiteUrl()));
    m_website->setTextFormat(Qt::RichText);
    m_website->setOpenExternalLinks(true);
    m_website->setCursor(Qt::PointingHandCursor);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);

    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(m_version);
    texts->addWidget(m_libraries);
    texts->addWidget(m_website);
    texts->addStretch(1);
    auto* top = new QHBoxLayout;
    // The emblem stays at the top, and the text column takes all the spare width.
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    // The only button accepts the dialog. There is no separate cancel path.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace jxc
