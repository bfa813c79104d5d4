#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

class GestorCarruselRepositorio;

// El diseño de la tarjeta de la derecha de Inicio: "clasico" (la tarjeta roja de contacto) o "nuevo" (el
// carrusel de clientes a pantalla completa). Se lee una vez; elegir otro lo enseña en seguida y, si no se
// guarda, vuelve el anterior.
class APP_EXPORT VarianteInicioController : public QObject
{
    Q_OBJECT
public:
    explicit VarianteInicioController(GestorCarruselRepositorio* repositorio, QObject* padre = nullptr);

    const QString& variante() const { return _variante; }
    bool cargando() const { return _cargando; }
    bool guardando() const { return _guardando; }

    QCoro::Task<> cargar();
    QCoro::Task<> elegir(QString variante);

signals:
    void cambiado();
    void mensaje(const QString& texto, bool error);

private:
    QPointer<GestorCarruselRepositorio> _repositorio;
    QString _variante = QStringLiteral("clasico");
    bool _cargando = true;
    bool _guardando = false;
};
