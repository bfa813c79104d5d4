#pragma once

#include "app_export.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class TextoFundido;
class QLabel;

// Cabecera de las ventanas flotantes: insignia, título y subtítulo, acciones, botón de cierre y,
// si se da progreso, una línea de avance a lo largo del borde inferior.
class APP_EXPORT CabeceraAsistente : public QWidget
{
    Q_OBJECT
public:
    CabeceraAsistente(QWidget* insignia, QString titulo, QString subtitulo, QList<QWidget*> acciones,
                      std::function<void()> onCerrar, std::optional<double> progreso,
                      QWidget* padre = nullptr);

    void setTitulo(const QString& titulo);
    void setSubtitulo(const QString& subtitulo);
    void setProgreso(std::optional<double> progreso);

    std::optional<double> progreso() const { return _progreso; }
    // Ancho de la línea de avance tal como se pinta ahora.
    double anchoLineaProgreso() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QLabel* _titulo;
    TextoFundido* _subtitulo;
    std::optional<double> _progreso;
    double _progresoAnterior = 0;
    Animacion* _animProgreso;
};
