#pragma once

#include "app_export.h"

#include "ReglasCarrusel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

class GestorCarruselRepositorio;

// El estado de un carrusel en el gestor: sus filas, si carga y si sube una imagen; añadir, borrar y
// reordenar, con el mensaje de cada resultado. Tras cada cambio olvida la lista guardada de ese carrusel
// (`CarruselService::clearCache`) para que la aplicación lea la nueva la próxima vez que lo cargue.
class APP_EXPORT CarruselController : public QObject
{
    Q_OBJECT
public:
    CarruselController(GestorCarruselRepositorio* repositorio, QString pantalla, QObject* padre = nullptr);

    const QString& pantalla() const { return _pantalla; }
    const QList<ImagenCarrusel>& filas() const { return _filas; }
    bool cargando() const { return _cargando; }
    bool subiendo() const { return _subiendo; }

    QCoro::Task<> cargar();
    // Los bytes del fichero elegido: solo una imagen se sube.
    QCoro::Task<> subir(QByteArray datos);
    // Tras la confirmación.
    QCoro::Task<> eliminar(ImagenCarrusel fila);
    // El orden se ve en seguida; si no se guarda, vuelve el anterior.
    QCoro::Task<> reordenar(int desde, int hasta);

signals:
    void cambiado();
    void mensaje(const QString& texto, bool error);

private:
    QPointer<GestorCarruselRepositorio> _repositorio;
    QString _pantalla;
    QList<ImagenCarrusel> _filas;
    bool _cargando = true;
    bool _subiendo = false;
    quint64 _generacionCarga = 0;
    quint64 _generacionOrden = 0;
};
