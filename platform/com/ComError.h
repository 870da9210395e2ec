#pragma once
// Errors of object creation and late-bound calls, numbered as the callers
// expect to see them, with the system's Spanish descriptions ("Error 429:
// El componente ActiveX no puede crear el objeto").

#include <QString>

#include <stdexcept>

namespace plat::com {

enum ErrorNumber : int {
    ErrInvalidCall = 5,         // an argument or key the called member cannot take
    ErrOverflow = 6,            // a value too large for the type it is read into
    ErrTypeMismatch = 13,       // an argument cannot be converted to the parameter's type
    ErrObjectNotSet = 91,       // a call on a null object
    ErrCantCreateObject = 429,  // unknown programmatic id, or its library fails
    ErrMemberNotFound = 438,    // no such method or property
    ErrWrongArguments = 450,    // the method exists, but not with that many arguments
};

class ComError : public std::runtime_error {
public:
    // detail says what failed (which id, which library); it is not part of
    // the description that users see.
    explicit ComError(int number, const QString& detail = {});
    // An error whose description says more than its number's: which
    // library could not be loaded, and why.
    ComError(int number, const QString& detail, const QString& description);

    int number() const { return m_number; }
    QString description() const { return m_description; }
    QString detail() const { return m_detail; }

private:
    int m_number;
    QString m_description;
    QString m_detail;
};

} // namespace plat::com
