/*
 * Loads a golden case folder and compares a layout dump against its expected text. load parses
 * template.json through TemplateSerializer and throws with the collected errors if that fails,
 * then fills the ReportInput from data.json: the clock, the variables, the company map and one
 * in-memory source per named array of rows. check either rewrites expected.txt, when
 * JXC_UPDATE_GOLDEN is "1", or compares the two texts line by line and describes the first
 * difference.
 */
#include "GoldenCase.h"

#include "printing/MemoryDataSource.h"
#include "printing/TemplateSerializer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace jxc::printing::test {

namespace {
QByteArray readFile(const QString& path) {
    QFile f(path);
    // An unreadable or missing file yields empty bytes rather than an error; for data.json that
    // parses to an empty JSON object, so the input keeps its defaults.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

GoldenCase GoldenCase::load(const QString& dir) {
    GoldenCase c;
    c.dir = dir;
    QStringList errors;
    if (auto tpl = TemplateSerializer::load(readFile(dir + u"/template.json"), &errors))
        c.tpl = *tpl;
    else
        throw std::runtime_error(errors.join(u'\n').toStdString());
    const QJsonObject data = QJsonDocument::fromJson(readFile(dir + u"/data.json")).object();
    // "now" is read as ISO 8601; a missing or malformed value leaves an invalid QDateTime.
    c.input.now = QDateTime::fromString(data.value(u"now").toString(), Qt::ISODate);
    const QJsonObject vars = data.value(u"variables").toObject();
    for (auto it = vars.begin(); it != vars.end(); ++it)
        c.input.setVariable(it.key(), it.value().toVariant());
    c.input.setCompany(data.value(u"company").toObject().toVariantMap());
    const QJsonObject sources = data.value(u"sources").toObject();
    for (auto it = sources.begin(); it != sources.end(); ++it)
        c.input.addSource(
            it.key(), std::make_shared<MemoryDataSource>(MemoryDataSource::fromJson(it.value().toArray())));
    return c;
}

QString GoldenCase::check(const QString& dump) const {
    const QString path = dir + u"/expected.txt";
    if (qEnvironmentVariable("JXC_UPDATE_GOLDEN") == u"1") {
        QFile f(path);
        // A failed write is returned as a difference so the test fails instead of passing without
        // storing anything.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return u"cannot write " + path;
        f.write(dump.toUtf8());
        return {};
    }
    const QStringList expected = QString::fromUtf8(readFile(path)).split(u'\n');
    const QStringList actual = dump.split(u'\n');
    // Runs to the longer of the two lists, and a side that has run out reads as "<end>". A file
    // ending in a newline splits into a trailing empty entry: expected "a\nb\n" gives
    // ["a","b",""], so a dump "a\nb" fails on the third entry with expected "" and actual "<end>".
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const QString e = expected.value(i, QStringLiteral("<end>")),
                      a = actual.value(i, QStringLiteral("<end>"));
        // Reported line numbers are 1-based.
        if (e != a) return QStringLiteral("line %1\n  expected: %2\n  actual:   %3").arg(i + 1).arg(e, a);
    }
    return {};
}

} // namespace jxc::printing::test
