#pragma once

// Lo común de las tablas de las bibliotecas de diagramas (`diagrama_htmls`, `diagrama_modelos3d`): las filas
// no retiradas con el nombre de su autor, la fila nueva, los cambios de una columna de una fila, sus usos y
// el borrado de un archivo que nadie espera.

#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include "app_export.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

class ClienteBackend;

namespace FilasBiblioteca {

// Una línea del registro de depuración de una biblioteca.
using Registro = void (*)(const QString& linea);

// Un objeto JSON de una sola columna (fuera de las corrutinas: GCC 12 no compila ahí las listas de inicio de
// JSON).
APP_EXPORT nlohmann::ordered_json unaColumna(const QString& columna, const QString& valor);

// Un fallo de una escritura que no tocó ninguna fila (no existe o no hay permiso), con ese mensaje.
APP_EXPORT ErrorBackend sinFila(const QString& mensaje);

// Las filas de `tabla` no retiradas, las más nuevas primero, con esas columnas (en `limiteMs`).
APP_EXPORT QCoro::Task<ResultadoBackend<RespuestaBackend>>
filasNoRetiradas(QPointer<ClienteBackend> cliente, QString tabla, QString columnas, int limiteMs);

// El nombre (sin los espacios de los lados) de cada usuario de `ids` que tiene uno; ninguno si la consulta
// falla.
APP_EXPORT QCoro::Task<QHash<QString, QString>> nombresDeUsuarios(QPointer<ClienteBackend> cliente,
                                                                  std::vector<ValorFiltro> ids);

// Las filas con el nombre de su autor cuando se sabe (una consulta para todos).
template <class T> QCoro::Task<QList<T>> conAutores(QPointer<ClienteBackend> cliente, QList<T> filas)
{
    std::vector<ValorFiltro> autores;
    QSet<QString> vistos;
    for (const T& f : filas) {
        if (f.creadoPor() && !vistos.contains(*f.creadoPor())) {
            vistos.insert(*f.creadoPor());
            autores.emplace_back(*f.creadoPor());
        }
    }
    if (autores.empty() || !cliente)
        co_return filas;
    // La tarea antes de esperarla (GCC 12).
    auto consulta = nombresDeUsuarios(cliente, std::move(autores));
    const QHash<QString, QString> nombres = co_await std::move(consulta);
    for (T& f : filas)
        if (f.creadoPor() && nombres.contains(*f.creadoPor()))
            f = f.copiaCon(std::nullopt, std::nullopt, std::optional<QString>(nombres.value(*f.creadoPor())));
    co_return filas;
}

// La fila nueva de una biblioteca; sin `url` no lleva esa columna y sin `creadoPor` la deja nula.
APP_EXPORT nlohmann::ordered_json filaNueva(const QString& id, const QString& nombre,
                                            const std::optional<QString>& url, const QString& ruta,
                                            const std::optional<QString>& miniatura, qint64 tamano,
                                            const std::optional<QString>& creadoPor);

// `columna` = `valor` en la fila `id` de `tabla`; si no toca ninguna fila, `sinFila(mensajeSinFila)`.
APP_EXPORT QCoro::Task<ResultadoBackend<Nada>> cambiarColumna(QPointer<ClienteBackend> cliente, QString tabla,
                                                              QString id, QString columna, QString valor,
                                                              QString mensajeSinFila);

// Cuántos diagramas publicados usan la fila `id`, según la función `funcion` del backend.
APP_EXPORT QCoro::Task<ResultadoBackend<int>> usos(QPointer<ClienteBackend> cliente, QString funcion,
                                                   QString id);

// Borra `ruta` del cubo sin que nadie espere: un fallo solo queda en el registro, tras `prefijo`.
APP_EXPORT QCoro::Task<> borrarEnSegundoPlano(QPointer<ClienteBackend> cliente, QString cubo, QString ruta,
                                              QString prefijo, Registro registrar);

} // namespace FilasBiblioteca
