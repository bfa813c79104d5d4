#pragma once

#include "app_export.h"

#include "Dravium/PoliticaAlarmas.h"
#include "Dravium/SeveridadAlarma.h"

#include <QDateTime>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <optional>

class AlarmasController;
class QVBoxLayout;

// «Histórico de alarmas» de la pestaña de alarmas: cinco lapsos fijos (limitados por la política) o un
// rango de días, la lista (tabla en ventanas anchas, tarjetas en estrechas) de 50 en 50 y el detalle
// de una alarma al tocarla. Las alarmas y las lecturas son del controlador.
class APP_EXPORT HistorialAlarmas : public QWidget
{
    Q_OBJECT
public:
    static constexpr int porPagina = 50;

    struct Preset
    {
        const char* clave;
        const char* etiqueta;
        std::chrono::hours lapso;
    };
    static const QList<Preset>& presets();

    HistorialAlarmas(AlarmasController* controlador, QSet<SeveridadAlarma> severidades,
                     QWidget* padre = nullptr);

    static QStringList _presetsDisponibles(const PoliticaAlarmas& politica);
    static QString _presetDisponible(const PoliticaAlarmas& politica);
    static std::optional<std::chrono::milliseconds> _duracionDe(const QString& clave);
    // Días leídos como fechas de pared del cloud -> (desde 00:00:00, hasta 23:59:59) en UTC.
    static std::pair<QDateTime, QDateTime> instantesDeDias(const QDate& inicio, const QDate& fin);

    const QString& preset() const { return _preset; }
    int visibles() const { return _visibles; }
    // Severidades de la pestaña (vacío: sin filtro); vuelve a construir.
    void setSeveridades(QSet<SeveridadAlarma> severidades);
    void reconstruir();

    QCoro::Task<> _aplicarPreset(QString clave);
    // Abre el selector de rango; tras la espera, nada si la vista ya no existe o se cerró sin rango.
    QCoro::Task<> _elegirRango();
    // Alarmas de la lista (historial del controlador filtrado por severidad).
    QList<Alarma> alarmasFiltradas() const;
    QString etiquetaPersonalizado() const;
    bool ofrecePersonalizado() const;
    void verMas();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    QWidget* _construirCuerpo();
    QWidget* _buildTabla(const QList<Alarma>& alarmas, bool estrecha);

    QPointer<AlarmasController> _controlador;
    QSet<SeveridadAlarma> _severidades;
    QString _preset;
    int _visibles = porPagina;
    bool _abierto = false;
    bool _estrecha = false;
    QVBoxLayout* _columna;
    QWidget* _contenido = nullptr;
};
