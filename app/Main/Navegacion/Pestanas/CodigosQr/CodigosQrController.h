#pragma once

#include "app_export.h"

#include "CodigosQrRepositorio.h"
#include "NivelQr.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

// El estado de la pestaña de códigos QR: lo cargado (códigos, árbol, órdenes), el error de carga y el nivel
// en que se está. Las cargas pueden solaparse (la de una acción y la de refrescar): gana la última que
// empezó. Los órdenes de un mismo nivel se guardan de uno en uno, en el orden en que se pidieron.
class APP_EXPORT CodigosQrController : public QObject
{
    Q_OBJECT
public:
    explicit CodigosQrController(CodigosQrRepositorio* repositorio, QObject* padre = nullptr);

    CodigosQrRepositorio* repositorio() const { return _repositorio; }
    // Si ya terminó una carga (con datos o con error).
    bool cargado() const { return _cargado; }
    const DatosQr& datos() const { return _datos; }
    const std::optional<QString>& errorCarga() const { return _error; }
    std::optional<qint64> actual() const { return _actual; }
    // Lo que está en curso, para las pruebas.
    int cargasEnCurso() const { return _cargasEnCurso; }

    // Ese grupo pasa a ser el nivel (nada: arriba). Verdadero si cambió.
    bool abrir(std::optional<qint64> grupoId);

    // Lee códigos, grupos y órdenes a la vez; si el grupo actual ya no está, vuelve arriba.
    QCoro::Task<> cargar();

    // El orden nuevo de un contexto, puesto ya en memoria y guardado tras los anteriores de ese contexto.
    // Falso si no se pudo guardar: el orden anterior vuelve (o el contexto desaparece si no tenía).
    QCoro::Task<bool> reordenar(QString contexto, QStringList claves);
    // Al fijar: si la clave está en el orden del contexto, pasa al principio y se guarda (sin esperar ni
    // mirar si falla).
    void subirEnOrden(const QString& contexto, const QString& clave);

signals:
    void cambiado();
    // Terminó un guardado del orden de ese contexto.
    void ordenGuardado(QString contexto);

private:
    QCoro::Task<ResultadoBackend<Nada>> _guardarEnTurno(QString contexto, QStringList claves);

    QPointer<CodigosQrRepositorio> _repositorio;
    DatosQr _datos;
    bool _cargado = false;
    std::optional<QString> _error;
    std::optional<qint64> _actual;
    int _peticion = 0;
    int _cargasEnCurso = 0;
    QHash<QString, int> _guardandoOrden;
};
