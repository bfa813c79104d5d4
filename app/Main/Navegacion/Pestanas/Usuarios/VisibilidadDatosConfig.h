#pragma once

#include "app_export.h"

#include "Dravium/SeveridadAlarma.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class Temporizador;

// Editor de la visibilidad de datos de un usuario: qué severidades de alarma ve, cuántos días de
// histórico y hasta qué rango de gráficas. No guarda nada: enseña lo que le dan y avisa de cada cambio; quien
// lo incrusta aplica el cambio y se lo vuelve a dar (`actualizar`). Un conjunto avisado nunca está vacío
// con el filtro puesto, un límite de días es siempre 1 o más y uno de minutos, la duración de un rango.
class APP_EXPORT VisibilidadDatosConfig : public QWidget
{
    Q_OBJECT
public:
    using Severidades = std::optional<QSet<SeveridadAlarma>>;
    // Lo que se teclea en el campo de días se avisa tras esta pausa.
    static constexpr std::chrono::milliseconds esperaDias{600};

    VisibilidadDatosConfig(Severidades severidades, std::optional<int> diasMax, std::optional<int> minutosMax,
                           std::function<void(Severidades)> alCambiarSeveridades,
                           std::function<void(std::optional<int>)> alCambiarDiasMax,
                           std::function<void(std::optional<int>)> alCambiarMinutosMax,
                           QWidget* padre = nullptr);
    ~VisibilidadDatosConfig() override;

    // Los valores nuevos de quien lo incrusta; el campo de días pasa al límite nuevo si ha cambiado y no lo
    // dice ya.
    void actualizar(Severidades severidades, std::optional<int> diasMax, std::optional<int> minutosMax);

    const Severidades& severidades() const { return _severidades; }
    std::optional<int> diasMax() const { return _diasMax; }
    std::optional<int> minutosMax() const { return _minutosMax; }
    QLineEdit* campoDias() const { return _diasCtrl; }
    bool diasPendientes() const;

    // Las severidades de sus chips, de la mayor a la menor.
    static QList<SeveridadAlarma> severidadesEnOrden();
    // Las etiquetas del conjunto, de la mayor a la menor, separadas por ", ".
    static QString resumenSeveridades(const QSet<SeveridadAlarma>& severidades);
    // La etiqueta del rango de esa duración, o los minutos y " min".
    static QString etiquetaDeMinutos(int minutos);
    // "Solo verá alarmas de los últimos N día(s)".
    static QString subtituloDias(int dias);
    static QString textoPreset(int dias);
    static const QList<int>& presetsDias();
    // Lo que el campo de días avisa de ese texto: un entero mayor que 0, o nada.
    static std::optional<int> diasDeTexto(const QString& texto);

private:
    void _construir();
    void _pintar();
    void _alternarRestriccionSeveridad();
    void _alternarRestriccionDias();
    void _alternarRestriccionGraficas();
    void _alternarSeveridad(SeveridadAlarma severidad);
    void _fijarDias(int dias);
    void _diasEscritos();
    void _diasVencidos();
    void _cancelarPendiente();

    Severidades _severidades;
    std::optional<int> _diasMax;
    std::optional<int> _minutosMax;
    std::function<void(Severidades)> _alCambiarSeveridades;
    std::function<void(std::optional<int>)> _alCambiarDiasMax;
    std::function<void(std::optional<int>)> _alCambiarMinutosMax;

    QLineEdit* _diasCtrl = nullptr;
    Temporizador* _pendiente = nullptr;
    // Cambios del texto del campo hechos por el propio editor: no son tecleo.
    bool _escribiendoCampo = false;

    struct Fila
    {
        QWidget* caja = nullptr;
        QAbstractButton* interruptor = nullptr;
        QLabel* titulo = nullptr;
        QLabel* subtitulo = nullptr;
        QLabel* icono = nullptr;
        QWidget* detalles = nullptr;
    };
    Fila _filas[3];
    QList<std::pair<SeveridadAlarma, QAbstractButton*>> _chipsSeveridad;
    QList<std::pair<int, QAbstractButton*>> _chipsDias;
    QList<std::pair<int, QAbstractButton*>> _chipsRango;
};
