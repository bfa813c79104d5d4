#pragma once

#include "app_export.h"

#include "Vivo/Actividad/EntradaActividad.h"

#include <QDate>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <chrono>

class ActividadController;
class Animacion;
class QScrollArea;
class QVBoxLayout;

// Fila que entra con retraso: espera, y en 380 ms (curva de salida cúbica) pasa de transparente y
// 10 px más abajo a su sitio. Sin animar aparece ya entera.
class APP_EXPORT EntradaAnimada : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracion{380};
    static constexpr std::chrono::milliseconds pasoRetraso{28};
    static constexpr int maximoPasos = 12;

    EntradaAnimada(QWidget* hijo, bool animar, std::chrono::milliseconds retraso, QWidget* padre = nullptr);

    double progreso() const;
    bool animando() const;

private:
    void aplicar();

    QWidget* _hijo;
    Animacion* _anim;
};

// Pestaña «actividad» de la tarjeta de una instalación: cambios hechos por la aplicación, del más
// reciente al más antiguo, agrupados por día, con filtros de categoría, usuario y fechas, páginas de
// 40 y un control para refrescar. Se reconstruye cada vez que el controlador avisa.
class APP_EXPORT ActividadTab : public QWidget
{
    Q_OBJECT
public:
    ActividadTab(ActividadController* controlador, bool esAdmin, QWidget* padre = nullptr);

    // Cabecera de un día: "HOY", "AYER" o la fecha larga, en mayúsculas.
    static QString cabeceraDia(const QDate& dia, const QDate& hoy);
    static QString etiquetaRango(const std::optional<QDateTime>& desde,
                                 const std::optional<QDateTime>& hasta);

    const QString& preset() const { return _preset; }
    QString claveContenido() const;
    const QSet<qint64>& mostradas() const { return _mostradas; }
    int animadasUltimaVez() const { return _animadasUltimaVez; }

    void elegirPreset(const QString& clave);
    // Abre el selector de rango; tras la espera, nada si la pestaña ya no existe.
    QCoro::Task<> elegirRango();
    void quitarFiltros();
    void elegirUsuario(const QString& nombre);

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _reconstruir();
    QWidget* _cabecera();
    QWidget* _contenido();
    QWidget* _fila(const EntradaActividad& entrada);
    void _alDesplazar();

    QPointer<ActividadController> _controlador;
    bool _esAdmin;
    QString _preset = QStringLiteral("todo");
    QString _claveMostrada;
    bool _estrecha = false;
    QSet<qint64> _mostradas;
    int _animadasUltimaVez = 0;
    QScrollArea* _desplazable;
    QWidget* _pagina = nullptr;
};
