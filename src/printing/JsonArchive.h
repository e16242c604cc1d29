/*
 * Converts C++ values to and from QJsonValue with one recursive dispatch on the static type. bool
 * and QString pass through as they are. Enums go by name, other arithmetic types as doubles,
 * QByteArray as base64 text and QList as arrays. Any other type becomes a nested object filled by
 * its describe overload. The writer gathers every ar(key, member) call into one object. The reader
 * looks each key up and converts it in place, adding "path: expected ..." messages to a shared
 * list instead of stopping.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>

#include <type_traits>

// Two archives with the same call shape, ar("key", member): JsonWriter puts members into an object,
// JsonReader takes them out. A type is made serialisable by one describe(Archive&, T&) overload and, for
// enums, one enumNames(T) overload listing the names in declaration order.
namespace jxc::printing {

template <class T> struct IsQList : std::false_type {};
template <class T> struct IsQList<QList<T>> : std::true_type {};

class JsonWriter {
public:
    template <class T> void operator()(const char* key, T& value) {
        m_obj.insert(QLatin1String(key), toJson(value));
    }
    QJsonObject object() const { return m_obj; }

    template <class T> static QJsonValue toJson(const T& value) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, QString>) {
            return QJsonValue(value);
        } else if constexpr (std::is_enum_v<T>) {
            // The enum is written as the enumNames entry at its underlying integer, so the names
            // must follow declaration order with no gaps.
            return enumNames(T{}).value(static_cast<int>(value));
        } else if constexpr (std::is_arithmetic_v<T>) {
            // Integers are stored as doubles too, so values beyond 2^53 lose precision.
            return QJsonValue(static_cast<double>(value));
        } else if constexpr (std::is_same_v<T, QByteArray>) {
            return QString::fromLatin1(value.toBase64());
        } else if constexpr (IsQList<T>::value) {
            QJsonArray arr;
            for (const auto& item : value)
                arr.append(toJson(item));
            return arr;
        } else {
            JsonWriter sub;
            // describe takes a non-const reference because the same overload serves the reader;
            // the writer only reads through it.
            describe(sub, const_cast<T&>(value));
            return sub.object();
        }
    }

private:
    QJsonObject m_obj;
};

class JsonReader {
public:
    JsonReader(const QJsonObject& obj, QString path, QStringList& errors)
        : m_obj(obj), m_path(std::move(path)), m_errors(errors) {}

    template <class T> void operator()(const char* key, T& value) {
        const QJsonValue v = m_obj.value(QLatin1String(key));
        // A missing key leaves the member as it was and reports nothing; with m_path "tpl" and key
        // "page" an error reads "tpl.page: expected ...".
        if (!v.isUndefined()) fromJson(v, value, m_path + u'.' + QLatin1String(key), m_errors);
    }

    template <class T>
    static void fromJson(const QJsonValue& v, T& value, const QString& path, QStringList& errors) {
        auto fail = [&](const char* expected) {
            errors << QStringLiteral("%1: expected %2").arg(path, QLatin1String(expected));
        };
        if constexpr (std::is_same_v<T, bool>) {
            v.isBool() ? void(value = v.toBool()) : fail("true or false");
        } else if constexpr (std::is_same_v<T, QString>) {
            v.isString() ? void(value = v.toString()) : fail("a string");
        } else if constexpr (std::is_enum_v<T>) {
            const int i = enumNames(T{}).indexOf(v.toString());
            i >= 0 ? void(value = static_cast<T>(i)) : fail("a known name");
        } else if constexpr (std::is_arithmetic_v<T>) {
            // static_cast truncates for integer members: 2.7 read into an int gives 2.
            v.isDouble() ? void(value = static_cast<T>(v.toDouble())) : fail("a number");
        } else if constexpr (std::is_same_v<T, QByteArray>) {
            v.isString() ? void(value = QByteArray::fromBase64(v.toString().toLatin1()))
                         : fail("base64 text");
        } else if constexpr (IsQList<T>::value) {
            if (!v.isArray()) return fail("an array");
            // The list is replaced, not extended; an element that fails keeps its default value
            // but is still appended, so error indices match the JSON array.
            value.clear();
            const QJsonArray arr = v.toArray();
            for (qsizetype i = 0; i < arr.size(); ++i) {
                typename T::value_type item{};
                fromJson(arr.at(i), item, path + u'[' + QString::number(i) + u']', errors);
                value.append(std::move(item));
            }
        } else {
            if (!v.isObject()) return fail("an object");
            // The nested reader shares the error list and the path, so deep errors read like
            // "tpl.bands[2].name: expected a string".
            JsonReader sub(v.toObject(), path, errors);
            describe(sub, value);
        }
    }

private:
    QJsonObject m_obj;
    QString m_path;
    // Owned by the caller and must outlive the reader.
    QStringList& m_errors;
};

} // namespace jxc::printing
