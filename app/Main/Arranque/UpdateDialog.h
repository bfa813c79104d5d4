#pragma once

#include "app_export.h"

#include "Plataforma/Resultado.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class Animacion;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVariantAnimation;

// Diálogo que ofrece una versión nueva: no se cierra mientras se ofrece o descarga; si la descarga
// falla, dice por qué y deja reintentar o cerrarlo hasta el próximo arranque.
//
//   ┌ cabecera roja ───────────────────────────┐
//   │ (◎ icono)  NUEVA VERSIÓN DISPONIBLE       │
//   │            v2.4.0           [actual: v…] │
//   ├ cuerpo (desplazable) ────────────────────┤
//   │ NOVEDADES  ✓ nota …                       │
//   │ [panel lila de administradores]           │
//   ├ pie ─────────────────────────────────────┤
//   │ [      Actualizar ahora / Descargando… ] │
//   │ ◌ Descargando actualización...     42 %  │
//   │ ▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬                  │
//   │ (tras un fallo) motivo · [Cerrar]        │
//   └──────────────────────────────────────────┘
class APP_EXPORT UpdateDialog : public QWidget
{
    Q_OBJECT
public:
    using Progreso = std::function<void(double fraccion)>;
    // Descarga e instala, informando del progreso; devuelve solo si falla (o si la aplicación sigue).
    using AlActualizar = std::function<QCoro::Task<Resultado<Nada, QString>>(Progreso)>;

    UpdateDialog(QString version, QString currentVersion, std::optional<QString> releaseNotes,
                 std::optional<QString> adminReleaseNotes, AlActualizar onUpdate, QWidget* padre = nullptr);
    ~UpdateDialog() override;

    // Las notas de un texto: una por línea, sin la viñeta inicial ("•", "-", "*") ni blancos; las
    // líneas vacías no cuentan.
    static QStringList _parseNotes(const std::optional<QString>& texto);

    bool descargando() const { return _downloading; }
    double progreso() const { return _progress; }
    const std::optional<QString>& error() const { return _error; }
    const QStringList& notas() const { return _notas; }
    const QStringList& notasAdmin() const { return _notasAdmin; }
    QPushButton* botonActualizar() const { return _boton; }
    QPushButton* botonCerrar() const { return _cerrar; }
    // "42%" mientras descarga.
    QString textoPorcentaje() const;
    // Alto actual del pie de progreso o de fallo: crece de 0 a 64 px en 300 ms.
    int altoPie() const;

    // La acción del botón: descarga con progreso; un fallo se muestra en el diálogo.
    QCoro::Task<> _startUpdate();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void refrescar();

    QString _version;
    QString _currentVersion;
    QStringList _notas;
    QStringList _notasAdmin;
    AlActualizar _onUpdate;
    bool _downloading = false;
    double _progress = 0;
    std::optional<QString> _error;
    QVariantAnimation* _pulseController;
    QWidget* _cabecera;
    QPushButton* _boton;
    QStackedWidget* _pie;
    Animacion* _crecer;
    QWidget* _filaProgreso;
    QLabel* _porcentaje;
    QWidget* _barra;
    QLabel* _textoError;
    QPushButton* _cerrar;
};
