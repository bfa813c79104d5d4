#pragma once

#include "app_export.h"

#include "Diagrama/Diagnostico/ModeloDiagnostico.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <QCoroTask>

class ClienteBackend;

// Las fichas de diagnóstico de la tabla `diagnosticos_modelos` a través del cliente del backend con sesión
// (el de la aplicación si no se da otro). No guarda estado propio. Las filas sin `library` usable se
// saltan; la que trae un id que no es número hace fallar la lectura.
class APP_EXPORT DiagnosticosRepositorio : public QObject
{
    Q_OBJECT
public:
    explicit DiagnosticosRepositorio(ClienteBackend* cliente = nullptr, QObject* padre = nullptr);

    ClienteBackend* cliente() const;

    // Todas, por `nombre` descendente con los nulos al final.
    QCoro::Task<ResultadoBackend<QList<FichaDiagnostico>>> listar();
    // Las de esos modelos, por modelo (un modelo tiene una ficha como mucho: la tabla lo exige). Sin modelos,
    // vacío sin consulta.
    QCoro::Task<ResultadoBackend<QHash<QString, FichaDiagnostico>>> porModelos(QSet<QString> modelos);
    // Inserta la ficha sin `id` (con el autor, el usuario con sesión) o actualiza la fila de su `id`, y
    // lee en la misma petición la fila escrita, que debe ser exactamente una: la ficha guardada (la dada si
    // la fila no da ficha). Sin fila (otro la borró), más de una o la escritura negada es un error.
    QCoro::Task<ResultadoBackend<FichaDiagnostico>> guardar(FichaDiagnostico ficha);
    // Borra las filas de ese `id`. Si no se borra ninguna y la fila sigue (las reglas de la tabla lo
    // negaron), es un error; si ya no estaba, no.
    QCoro::Task<ResultadoBackend<Nada>> borrar(qint64 id);

private:
    QPointer<ClienteBackend> _cliente;
};
