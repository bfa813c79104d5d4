#pragma once

#include "app_export.h"

#include "ModeloMenuLateral.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class Animacion;

// Barra inferior de la disposición estrecha: una píldora de cristal con un hueco por pestaña de
// primer nivel y uno por grupo, sin etiquetas; una píldora teñida marca el hueco elegido.
class APP_EXPORT BarraInferiorMovil : public QWidget
{
    Q_OBJECT
public:
    static constexpr int alto = 64;
    static constexpr int margenLateral = 16;
    static constexpr int margenInferior = 12;

    struct Hueco
    {
        std::optional<int> indice; // ninguno: el hueco del grupo
        std::optional<GrupoNav> grupo;
        IconoMaterial icono, iconoActivo;
    };

    explicit BarraInferiorMovil(QWidget* padre = nullptr);
    ~BarraInferiorMovil() override;

    void setModelo(const ModeloMenuLateral& modelo, int indiceActual, std::optional<int> huecoGrupoAbierto);

    const std::vector<Hueco>& huecos() const { return _huecos; }
    int huecoSeleccionado() const { return _seleccionado; }
    QRectF rectHueco(int hueco) const;
    void pulsarHueco(int hueco);

signals:
    void navegar(int indice);
    // Se pulsó el hueco del grupo: posición, número de huecos y ancho de la barra.
    void abrirGrupo(int hueco, int numeroHuecos, double ancho);

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    void seguirSombra();

    QPointer<QWidget> _sombra; // hermana detrás de la barra: la sombra sale de sus bordes
    std::vector<Hueco> _huecos;
    int _seleccionado = 0;
    Animacion* _pildora;
    double _pildoraDesde = 0, _pildoraHasta = 0;
};
