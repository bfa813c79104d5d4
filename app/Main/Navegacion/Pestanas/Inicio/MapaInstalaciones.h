#pragma once

#include "app_export.h"

#include "Dravium/SeveridadAlarma.h"

#include "Plataforma/Mapa/Agrupador.h"
#include "Plataforma/Mapa/Mercator.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class Animacion;
class BotonMapa;
class EfectoTransformado;
class ContadorInstalaciones;
class InicioController;
class MarcadorInstalacion;
class VistaMapa;

// La caja del mapa de instalaciones de la pestaña de inicio: hasta que se leen las instalaciones, una
// rueda de espera; después la vista de teselas con las chinchetas (sueltas o agrupadas), el botón de
// volver a la vista de partida cuando se ha movido, el de alarmas con sus severidades (administradores)
// y el contador. La rueda hace zoom suave alrededor del puntero y un globo abierto se mantiene dentro.
class APP_EXPORT MapaInstalaciones : public QWidget
{
    Q_OBJECT
public:
    MapaInstalaciones(InicioController* controlador, std::function<void(qint64)> alAbrirInstalacion,
                      QWidget* padre = nullptr);
    ~MapaInstalaciones() override;

    void setAlAbrirInstalacion(std::function<void(qint64)> accion);

    VistaMapa* vista() const { return _vista; }
    bool vistaMovida() const { return _vistaMovida; }
    std::optional<VistaGeo> vistaInicial() const { return _inicial; }
    QString textoContador() const;
    MarcadorInstalacion* marcador(qint64 idInstalacion) const { return _marcadores.value(idInstalacion); }
    // Grupos en pantalla con la agrupación activa: su número de chinchetas, en orden de dibujo, y sus
    // insignias.
    QList<int> gruposVisibles() const;
    const QList<QWidget*>& insigniasGrupos() const { return _grupos; }
    // Las instalaciones del grupo abierto en abanico, en su orden alrededor del centro.
    std::vector<qint64> abanico() const;

    // Un paso de rueda (delta en píxeles, abajo positivo) con el puntero en `posicion` de la vista.
    void alRueda(QPointF posicion, double dy);
    void resetearVista();
    // Pulsación larga: alterna la agrupación si hay dos chinchetas a 30 px o menos.
    void alMantenerPulsado();
    bool hayAlgoQueAlternar() const;
    // Escala de la caja entera: rebota (encoge y vuelve con un resorte) al alternar la agrupación.
    double escalaRebote() const;
    // Al cambiar entre sueltas y agrupadas (380 ms, salida cúbica): opacidad de la capa que se va (0 sin
    // fundido) y opacidad y escala de la que entra (1 sin fundido).
    double opacidadCapaSaliente() const;
    double opacidadCapaEntrante() const;
    double escalaCapaEntrante() const;
    // Opacidad de la caja entera: baja al 30 % y vuelve al volver a la vista de partida.
    double opacidadCaja() const;
    // Con la agrupación activa, al cambiar de nivel de zoom los grupos se separan y se juntan en 500 ms:
    // lo que aparece sale del centro del grupo de antes hacia su sitio y lo que se junta vuela al centro
    // de su grupo nuevo (de golpe con Reducir movimiento). Verdadero mientras dura.
    bool separandoOJuntando() const;
    // Ancho de la fila de severidades a la derecha de la campana (0 cerrada; cambia en 260 ms).
    double anchoFilaSeveridades() const;
    BotonMapa* botonAlarmas() const { return _alarmas; }
    ContadorInstalaciones* contador() const { return _contador; }
    // Las insignias de los grupos que se juntan en otro mientras vuelan hacia él.
    const QList<QWidget*>& insigniasAbsorbidas() const { return _gruposVolando; }

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void alCambiar();
    void crearVista();
    void construirMarcadores();
    void colocarCapas();
    void colocarFila();
    // Fundido y escala de entrada de la capa nueva sobre sus marcadores (sin efecto fuera del cambio).
    void aplicarEntradaCapa();
    // Opacidad (vuelta a la vista de partida) y escala (rebote) de la caja entera.
    void aplicarEfectoCaja();
    void animarA(const VistaGeo& destino);
    void alTickZoom();
    void asegurarGloboVisible(qint64 id);
    // Pulsar un grupo: zoom a sus chinchetas o, si no se separan, abrirlo en abanico.
    void abrirGrupo(int indice);
    // El contorno de las chinchetas de un grupo bajo el puntero (-1: ninguno).
    void mostrarContorno(int indice);

    // Un vuelo en coordenadas de mundo 0..1.
    struct Vuelo
    {
        QPointF desde;
        QPointF hasta;
    };
    // Al pasar de `nivelAnterior` al de `visibles`: de dónde sale cada nodo que se separa (o sigue en
    // vuelo) y adónde va cada uno que se junta.
    void iniciarVuelos(int nivelAnterior, int nivel, const std::vector<int>& visibles);
    QPointF enVuelo(const Vuelo& vuelo) const;
    void alTickVuelo();
    void olvidarVuelos();

    struct Abanico
    {
        PosicionGeo centro;
        std::vector<int> hojas;
        double zoom = 0;
    };

    InicioController* _controlador;
    std::function<void(qint64)> _alAbrirInstalacion;
    VistaMapa* _vista = nullptr;
    QHash<qint64, MarcadorInstalacion*> _marcadores;
    QList<QWidget*> _grupos;
    QList<int> _totalesGrupos;
    Agrupador _agrupador;
    std::vector<qint64> _idsAgrupados;
    bool _indexado = false;
    std::optional<Abanico> _abanico;
    int _nivelAgrupado = -1;
    std::vector<int> _nodosPrevios;
    QHash<int, Vuelo> _vuelos;
    std::vector<std::pair<int, Vuelo>> _absorbidos;
    // Los marcadores de la lista de la vista que vuelan, por su índice.
    std::vector<std::pair<std::size_t, Vuelo>> _marcadoresEnVuelo;
    QList<QWidget*> _gruposVolando;
    Animacion* _vuelo;
    Animacion* _rebote;
    EfectoTransformado* _efectoRebote;
    BotonMapa* _reset;
    BotonMapa* _alarmas;
    QList<std::pair<SeveridadAlarma, BotonMapa*>> _severidades;
    QWidget* _filaSeveridades;
    Animacion* _anchoFila;
    double _filaDesde = 0;
    double _filaHasta = 0;
    ContadorInstalaciones* _contador;
    Animacion* _espera;
    Animacion* _zoomAnim;
    Animacion* _vueltaAnim;
    QWidget* _fundidoCapa;
    Animacion* _fundido;
    std::optional<bool> _capaAgrupada;
    std::optional<VistaGeo> _inicial;
    std::optional<VistaGeo> _desde;
    std::optional<VistaGeo> _hasta;
    bool _vistaMovida = false;
    bool _reseteando = false;
    bool _saltado = false;
    bool _botonAlarmasAbierto = false;
};
