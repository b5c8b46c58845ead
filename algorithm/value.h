#pragma once

#include "algorithm/number.h"

#include <QString>

#include <memory>
#include <variant>
#include <vector>

// A value of the pseudo-code: a number, a text or an array. An array is
// shared, not copied: "b := a" and a subprogram's parameter name the same
// items, as in Python. Its items are numbers and texts, never arrays, so no
// array holds itself.
class Value {
public:
    enum class Kind { Number, Text, Array };
    using Items = std::vector<Value>;

    Value() = default;
    Value(Number number) : data_(number) {}  // NOLINT: a number is a value
    static Value text(QString text) { Value v; v.data_ = std::move(text); return v; }
    static Value array(Items items) { Value v; v.data_ = std::make_shared<Items>(std::move(items)); return v; }

    Kind kind() const { return Kind(data_.index()); }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isText() const { return kind() == Kind::Text; }
    bool isArray() const { return kind() == Kind::Array; }

    const Number &number() const { return std::get<Number>(data_); }
    const QString &textValue() const { return std::get<QString>(data_); }
    // The shared items; changing them changes every name of this array.
    Items &items() const { return *std::get<std::shared_ptr<Items>>(data_); }
    bool sameArray(const Value &other) const
    {
        return isArray() && other.isArray()
               && std::get<std::shared_ptr<Items>>(data_) == std::get<std::shared_ptr<Items>>(other.data_);
    }

    // As "vypiš" writes it: 2,5, Eva, [5; 3; "Eva"]. Semicolons part the
    // items, because the comma is the decimal sign.
    QString written() const;
    // As the trace and the variable table show it: a text in quotes.
    QString toText() const;

    // The same, an array of many items cut short: "[0; 0; …] (1000 prvků)".
    QString shortText() const;

    // "číslo", "text", "pole": what a fault names.
    QString kindName() const;

private:
    std::variant<Number, QString, std::shared_ptr<Items>> data_;
};

// A list of values as "vstupy:" and --input take them: numbers and texts in
// quotes ("Eva", „Eva“), apart by commas, decimals after a point. The
// messages are those of ReadValueList; returns an empty text when the list
// is read, else its fault.
QString ReadInputList(const QString &text, const QString &list, const QString &where, std::vector<Value> &values);
