/*
 * Maps a cloud parameter to an icon type and gives each type its stored name and loop period. Two
 * constant tables hold the data: filas is indexed by the enumerator's number, codigos is searched
 * by value. valores() is built from filas and desdeNombre walks that list comparing names, so
 * desdeNombre undoes nombre. tipoIconoParametro tries codigos first and falls back on the
 * category.
 */
#include "TipoIcono.h"

#include "Dravium/ParametroControl.h"

#include <array>

using namespace Qt::StringLiterals;

namespace TipoIconoInterno {

// A row is tied to its enumerator by position alone, so both lists must grow and be reordered
// together: bomba is enumerator 4 and reads row 4, with a period of 1300 ms.
struct Fila
{
    const char16_t* nombre;
    int periodoMs;
};

// En el orden del enumerado.
constexpr std::array<Fila, 30> filas{{
    {u"temperatura", 2600},   {u"presion", 2800},  {u"humedad", 2400},     {u"compresor", 1100},
    {u"bomba", 1300},         {u"valvula", 3600},  {u"resistencia", 1900}, {u"rele", 2600},
    {u"ventilador", 900},     {u"frio", 4200},     {u"calor", 6000},       {u"auto", 2200},
    {u"modo", 3200},          {u"encender", 2600}, {u"apagar", 2600},      {u"standby", 2400},
    {u"estadoEquipo", 1800},  {u"aviso", 1800},    {u"alarma", 1500},      {u"silenciarAlarma", 3000},
    {u"reset", 2000},         {u"bloquear", 2800}, {u"desbloquear", 2800}, {u"comunicaciones", 2000},
    {u"conexion", 2600},      {u"sensor", 2200},   {u"info", 3200},        {u"comando", 1800},
    {u"configuracion", 5000}, {u"generico", 2400},
}};

// Several codes may lead to one type, as 36, 35 and 72 do to valvula, but a code must appear once:
// the search stops at the first match.
struct Codigo
{
    qint64 codigo;
    TipoIcono::Valor tipo;
};

constexpr std::array<Codigo, 37> codigos{{
    {18, TipoIcono::temperatura},  {17, TipoIcono::presion},         {28, TipoIcono::humedad},
    {81, TipoIcono::compresor},    {3, TipoIcono::compresor},        {26, TipoIcono::bomba},
    {36, TipoIcono::valvula},      {35, TipoIcono::valvula},         {72, TipoIcono::valvula},
    {7, TipoIcono::resistencia},   {40, TipoIcono::resistencia},     {24, TipoIcono::rele},
    {13, TipoIcono::ventilador},   {11, TipoIcono::ventilador},      {0, TipoIcono::ventilador},
    {65, TipoIcono::ventilador},   {66, TipoIcono::ventilador},      {67, TipoIcono::ventilador},
    {69, TipoIcono::ventilador},   {30, TipoIcono::ventilador},      {5, TipoIcono::frio},
    {49, TipoIcono::calor},        {59, TipoIcono::automatico},      {61, TipoIcono::modo},
    {21, TipoIcono::encender},     {20, TipoIcono::apagar},          {22, TipoIcono::standby},
    {23, TipoIcono::estadoEquipo}, {31, TipoIcono::aviso},           {32, TipoIcono::aviso},
    {33, TipoIcono::alarma},       {71, TipoIcono::silenciarAlarma}, {53, TipoIcono::reset},
    {44, TipoIcono::bloquear},     {45, TipoIcono::desbloquear},     {47, TipoIcono::comunicaciones},
    {48, TipoIcono::conexion},
}};

} // namespace TipoIconoInterno

const QList<TipoIcono>& TipoIcono::valores()
{
    // Built on the first call and shared from then on; callers get a reference to this one list.
    static const QList<TipoIcono> todos = [] {
        QList<TipoIcono> r;
        for (int i = 0; i < static_cast<int>(TipoIconoInterno::filas.size()); ++i)
            r.append(TipoIcono(static_cast<Valor>(i)));
        return r;
    }();
    return todos;
}

// The match is exact, case included: "auto" gives automatico, while "automatico" and "Auto" give
// nothing.
std::optional<TipoIcono> TipoIcono::desdeNombre(const QString& nombre)
{
    for (const TipoIcono tipo : valores())
        if (tipo.nombre() == nombre)
            return tipo;
    return std::nullopt;
}

QString TipoIcono::nombre() const
{
    return QString::fromUtf16(TipoIconoInterno::filas.at(static_cast<size_t>(_valor)).nombre);
}

std::chrono::milliseconds TipoIcono::periodo() const
{
    return std::chrono::milliseconds(TipoIconoInterno::filas.at(static_cast<size_t>(_valor)).periodoMs);
}

TipoIcono tipoIconoParametro(const ParametroControl& parametro)
{
    // Code 0 is a real entry (ventilador), so a missing code must stay distinct from zero. A code
    // outside the table, such as 99, drops to the switch, the only source of sensor, info, comando
    // and configuracion.
    if (const auto codigo = parametro.iconoGeneral())
        for (const auto& fila : TipoIconoInterno::codigos)
            if (fila.codigo == *codigo)
                return fila.tipo;
    switch (static_cast<CategoriaParametro::Valor>(parametro.categoria)) {
    case CategoriaParametro::entradaAnalogica:
        return TipoIcono::sensor;
    case CategoriaParametro::estado:
        return TipoIcono::info;
    case CategoriaParametro::consigna:
        return TipoIcono::modo;
    case CategoriaParametro::salidaDigital:
        return TipoIcono::rele;
    case CategoriaParametro::comando:
        return TipoIcono::comando;
    case CategoriaParametro::configuracion:
        return TipoIcono::configuracion;
    case CategoriaParametro::alarma:
        return TipoIcono::aviso;
    case CategoriaParametro::otra:
        break;
    }
    // Reached for otra and for a category value without a case, since the switch has no default.
    return TipoIcono::generico;
}
