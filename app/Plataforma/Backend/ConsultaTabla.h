#pragma once

#include "app_export.h"

#include "PeticionBackend.h"
#include "RespuestaBackend.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

class ClienteBackend;

// Valor de un filtro: texto tal cual, números y booleanos en su forma JSON.
class APP_EXPORT ValorFiltro
{
public:
    ValorFiltro(const QString& texto) : _texto(texto) {}
    ValorFiltro(const char16_t* texto) : _texto(QString::fromUtf16(texto)) {}
    ValorFiltro(int v) : _texto(QString::number(v)) {}
    ValorFiltro(qint64 v) : _texto(QString::number(v)) {}
    ValorFiltro(double v) : _texto(QString::number(v, 'g', 17)) {}
    ValorFiltro(bool v) : _texto(v ? QStringLiteral("true") : QStringLiteral("false")) {}
    ValorFiltro(const nlohmann::ordered_json& v);

    const QString& texto() const { return _texto; }

private:
    QString _texto;
};

// Consulta sobre una tabla (/rest/v1/<tabla>): select con relaciones, filtros, orden, límites,
// uno o quizá uno, cuenta, y las escrituras. Se construye encadenando y se ejecuta con `ejecutar`.
class APP_EXPORT ConsultaTabla
{
public:
    enum class Modo
    {
        Varios,
        Unico,
        QuizaUnico,
    };

    ConsultaTabla(ClienteBackend* cliente, QString tabla);

    // Lectura (o columnas devueltas tras escribir). Se quitan los blancos fuera de comillas.
    ConsultaTabla& select(const QString& columnas = QStringLiteral("*"));

    ConsultaTabla& eq(const QString& columna, const ValorFiltro& valor)
    {
        return filtro(columna, QStringLiteral("eq"), valor);
    }
    ConsultaTabla& neq(const QString& columna, const ValorFiltro& valor)
    {
        return filtro(columna, QStringLiteral("neq"), valor);
    }
    ConsultaTabla& gt(const QString& columna, const ValorFiltro& valor)
    {
        return filtro(columna, QStringLiteral("gt"), valor);
    }
    ConsultaTabla& gte(const QString& columna, const ValorFiltro& valor)
    {
        return filtro(columna, QStringLiteral("gte"), valor);
    }
    ConsultaTabla& lt(const QString& columna, const ValorFiltro& valor)
    {
        return filtro(columna, QStringLiteral("lt"), valor);
    }
    ConsultaTabla& lte(const QString& columna, const ValorFiltro& valor)
    {
        return filtro(columna, QStringLiteral("lte"), valor);
    }
    ConsultaTabla& like(const QString& columna, const QString& patron)
    {
        return filtro(columna, QStringLiteral("like"), patron);
    }
    ConsultaTabla& ilike(const QString& columna, const QString& patron)
    {
        return filtro(columna, QStringLiteral("ilike"), patron);
    }
    // is: null, true, false.
    ConsultaTabla& es(const QString& columna, std::optional<bool> valor);
    ConsultaTabla& en(const QString& columna, const std::vector<ValorFiltro>& valores);
    // cs: contiene (arrays `{a,b}` o JSON para jsonb); recibe el literal ya formado.
    ConsultaTabla& contiene(const QString& columna, const QString& literal)
    {
        return filtro(columna, QStringLiteral("cs"), literal);
    }
    ConsultaTabla& contiene(const QString& columna, const QStringList& elementos);
    // not.<op>.<valor>
    ConsultaTabla& no(const QString& columna, const QString& operador, const ValorFiltro& valor);
    // or=(…): condiciones `col.op.valor` separadas por comas; `relacion` lo aplica dentro de un embebido.
    ConsultaTabla& o(const QString& condiciones, const QString& relacion = {});
    // Filtro genérico `columna=operador.valor` (columna puede ser `relacion.columna`).
    ConsultaTabla& filtro(const QString& columna, const QString& operador, const ValorFiltro& valor);

    ConsultaTabla& ordenar(const QString& columna, bool ascendente = true,
                           std::optional<bool> nulosPrimero = {}, const QString& relacion = {});
    ConsultaTabla& limite(qint64 n, const QString& relacion = {});
    // Filas desde..hasta, ambas incluidas.
    ConsultaTabla& rango(qint64 desde, qint64 hasta, const QString& relacion = {});
    ConsultaTabla& unico();
    ConsultaTabla& quizaUnico();
    // Cuenta exacta en `RespuestaBackend::cuenta`. `soloCabecera`: HEAD, sin filas.
    ConsultaTabla& contar(bool soloCabecera = false);

    ConsultaTabla& insertar(const nlohmann::ordered_json& filas);
    // Inserta o actualiza; `enConflicto`: columnas de una clave única ("a,b"), vacío = la primaria.
    ConsultaTabla& upsert(const nlohmann::ordered_json& filas, const QString& enConflicto = {},
                          bool ignorarDuplicados = false);
    // El mismo upsert con el cuerpo (un objeto) ya escrito, tal cual (ver CuerpoJson).
    ConsultaTabla& insertarTexto(QByteArray cuerpo);
    ConsultaTabla& upsertTexto(QByteArray cuerpo, const QString& enConflicto = {});
    ConsultaTabla& actualizar(const nlohmann::ordered_json& cambios);
    ConsultaTabla& borrar();
    // Tras escribir, devuelve las filas escritas con esas columnas.
    ConsultaTabla& devolver(const QString& columnas = QStringLiteral("*"));

    int tiempoLimiteMs() const { return _tiempoLimiteMs; }
    ConsultaTabla& conTiempoLimite(int ms);

    // La petición tal como se enviará (sin las cabeceras de clave y portador).
    PeticionBackend peticion() const;
    QCoro::Task<ResultadoBackend<RespuestaBackend>> ejecutar() const;

private:
    static QCoro::Task<ResultadoBackend<RespuestaBackend>> ejecutarCon(QPointer<ClienteBackend> cliente,
                                                                       PeticionBackend peticion,
                                                                       bool quizaUnico,
                                                                       bool quizaUnicoEscritura);
    void ponerParametro(const QString& clave, const QString& valor);
    void escribir(const QByteArray& metodo, const nlohmann::ordered_json& cuerpo);

    QPointer<ClienteBackend> _cliente;
    QString _tabla;
    QByteArray _metodo = "GET";
    std::vector<std::pair<QString, QString>> _consulta;
    QStringList _preferencias;
    QByteArray _cuerpo;
    Modo _modo = Modo::Varios;
    bool _devolver = false;
    bool _soloCabecera = false;
    int _tiempoLimiteMs = 0;
};
