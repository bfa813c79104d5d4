#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"

#include <QPointer>

class Animacion;
class BotonBarraServicio;
class CabeceraFormulario;
class CuerpoFormularioServicio;
class FormulariosRepositorio;
class PanelFormularios;
class QLabel;
class QPushButton;
class SelectorRueda;
class ServicioTecnicoController;
class ChipColaborativo;

// Pestaña de formularios de servicio técnico ("Servicio Técnico"): elige un formulario con la rueda
// (estrecha) o con la lista que busca (ancha, desde 980) y lo muestra para rellenarlo; desde la barra abre
// los recibidos y enviados y, al administrador, el constructor, cada uno en una capa que entra desde la
// derecha. Atiende refrescar y volver a la raíz del bus de atajos.
class APP_EXPORT ServicioTecnicoScreen : public PantallaPestana
{
    Q_OBJECT
public:
    static constexpr int anchoDosPaneles = 980;
    static constexpr int anchoBarraCompacta = 700;
    static constexpr int anchoMaximoCompacta = 720;
    static constexpr int anchoMaximoFormulario = 860;

    // El repositorio lo da quien crea la pestaña; si llega sin dueño, es de la pantalla.
    explicit ServicioTecnicoScreen(FormulariosRepositorio* repositorio, QWidget* padre = nullptr);

    ServicioTecnicoController* controlador() const { return _controlador; }
    bool dosPaneles() const { return _dosPaneles; }
    SelectorRueda* rueda() const { return _rueda; }
    PanelFormularios* panel() const { return _panel; }
    // La capa abierta (el sitio del constructor o de los recibidos y enviados), o nada.
    QWidget* capa() const { return _capa; }

protected:
    void alRefrescar() override;
    void alVolverRaiz() override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void alCambiar();
    void actualizarBarra();
    void actualizarDisposicion();
    void actualizarCompacta();
    void colocar();
    void _seleccionar(int posicion);
    void _abrirOverlay(int tipo);
    void _volverFormulario();
    void _cerrarCapa();

    FormulariosRepositorio* _repositorio;
    ServicioTecnicoController* _controlador;
    QWidget* _contenedor;
    QWidget* _compacta;
    QWidget* _tarjetaSelector;
    QWidget* _filaActual;
    QLabel* _iconoActual;
    QLabel* _nombreActual;
    QLabel* _pistaDeslizar;
    ChipColaborativo* _chipActual;
    SelectorRueda* _rueda;
    QWidget* _cargandoCompacta;
    QWidget* _vacioCompacta;
    QWidget* _dosPanelesVista;
    PanelFormularios* _panel;
    QWidget* _columnaDerecha;
    CabeceraFormulario* _cabecera;
    CuerpoFormularioServicio* _cuerpoFormulario;
    QPointer<QWidget> _capa;
    Animacion* _deslizar;
    QPointer<BotonBarraServicio> _botonPendientes;
    bool _dosPaneles = false;
    bool _preguntandoSalida = false;
    QString _claveBarra;
};
