#pragma once

#include <QString>

#include <compare>
#include <variant>

// Clave de una caja: entera (no negativa; las automáticas lo son) o de texto. Las enteras van antes
// que las de texto; las de texto, en orden de sus unidades UTF-16.
class ClaveCaja
{
public:
    ClaveCaja(qint64 entero) : _clave(entero) {}
    ClaveCaja(int entero) : _clave(static_cast<qint64>(entero)) {}
    ClaveCaja(QString texto) : _clave(std::move(texto)) {}
    ClaveCaja(const char16_t* texto) : _clave(QString::fromUtf16(texto)) {}

    bool esEntera() const { return _clave.index() == 0; }
    qint64 entero() const { return esEntera() ? std::get<0>(_clave) : -1; }
    QString texto() const { return esEntera() ? QString() : std::get<1>(_clave); }

    std::strong_ordering operator<=>(const ClaveCaja& otra) const
    {
        if (_clave.index() != otra._clave.index())
            return _clave.index() <=> otra._clave.index();
        if (esEntera())
            return std::get<0>(_clave) <=> std::get<0>(otra._clave);
        const int c = QString::compare(std::get<1>(_clave), std::get<1>(otra._clave), Qt::CaseSensitive);
        return c < 0   ? std::strong_ordering::less
               : c > 0 ? std::strong_ordering::greater
                       : std::strong_ordering::equal;
    }
    bool operator==(const ClaveCaja& otra) const { return (*this <=> otra) == 0; }

private:
    std::variant<qint64, QString> _clave;
};
