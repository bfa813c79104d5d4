#pragma once

// Los diálogos que preparan un modelo 3D mirando el propio modelo: elegir una pieza, la vista inicial, las
// vistas de cámara, la entrada del recorrido y sus paradas. Cada uno enseña el modelo en el visor o en el
// recorrido con un controlador suyo para leer la cámara o la postura, y da su resultado al confirmar o nada
// si se cancela o se descarta.

#include "app_export.h"

#include "Diagrama/Documento/Elemento3D.h"
#include "Editor/Propiedades/ElegirFuente.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <optional>

class BotonDialogoPrincipal;
class QLabel;
class QLineEdit;
class QScrollArea;
class FilasOrdenables;
class QVBoxLayout;
class Recorrido3D;
class SelectorModoVisor3D;
class Visor3D;
class Visor3DController;

namespace DialogosModelo3D {

inline constexpr int anchoMaximo = 1060;
inline constexpr int anchoLista = 280;
inline constexpr int separacionLista = 16;

// El alto de la fila del modelo en una ventana de ese alto: alto − 260, entre 320 y 600.
APP_EXPORT int altoVisor(int altoVentana);
// Una parada nueva al final con la postura capturada: id nuevo y "Parada " y el número que tendrá.
APP_EXPORT QList<ParadaRecorrido> anadirParada(QList<ParadaRecorrido> paradas,
                                               const EntradaRecorrido& postura);
// Lleva la parada de `desde` a `hasta` (posiciones de la lista); fuera de rango no cambia nada.
APP_EXPORT QList<ParadaRecorrido> moverParada(QList<ParadaRecorrido> paradas, int desde, int hasta);
// Dónde cae una fila soltada a la altura `y` entre filas de esas cajas (en orden): la de la fila bajo el
// puntero, la primera por encima de todas, la última por debajo; si no, la suya (`desde`).
APP_EXPORT int destinoArrastre(const QList<QRect>& filas, int y, int desde);

// Las piezas cuyo nombre contiene la búsqueda (sin blancos a los lados y sin distinguir mayúsculas), en
// su orden; todas con la búsqueda vacía.
APP_EXPORT QStringList filtrarPiezas(const QStringList& piezas, const QString& busqueda);

// La vista capturada al final, llamada "Vista " y el número que tendrá (conserva el id de la captura).
APP_EXPORT VistasEditadas3D anadirVista(VistasEditadas3D vistas, const VistaCamara& capturada);
// Sin esa vista; si era la de inicio, sin vista de inicio.
APP_EXPORT VistasEditadas3D borrarVista(VistasEditadas3D vistas, const QString& id);
// La estrella: esa vista pasa a ser la de inicio o, si ya lo era, deja de haberla.
APP_EXPORT VistasEditadas3D alternarVistaInicial(VistasEditadas3D vistas, const QString& id);
APP_EXPORT VistasEditadas3D renombrarVista(VistasEditadas3D vistas, const QString& id, const QString& nombre);
APP_EXPORT VistasEditadas3D moverVista(VistasEditadas3D vistas, int desde, int hasta);

} // namespace DialogosModelo3D

// El área del modelo: esquinas de radio 16 sobre gris claro, con el visor o el recorrido a todo su tamaño y,
// si lo hay, el botón del pie centrado a 14 px del borde de abajo.
class APP_EXPORT AreaModelo3D final : public QWidget
{
    Q_OBJECT
public:
    explicit AreaModelo3D(QWidget* padre = nullptr);
    void fijarVista(QWidget* vista);
    void fijarPie(QWidget* pie);
    QWidget* vista() const { return _vista; }

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void colocar();
    QPointer<QWidget> _vista;
    QPointer<QWidget> _pie;
};

// Una fila de la lista de piezas: su icono y su nombre; la elegida con fondo del acento suave, el nombre en
// seminegrita y el icono en el acento.
class APP_EXPORT FilaPieza3D final : public QAbstractButton
{
    Q_OBJECT
public:
    FilaPieza3D(const QString& nombre, bool elegida, QWidget* padre = nullptr);
    bool elegida() const { return _elegida; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool _elegida;
};

// "Elegir pieza": el modelo (girando o andando, con el selector) donde un clic elige la pieza, pintada en
// el color de resalte, y la lista de las piezas con su buscador.
class APP_EXPORT DialogoPieza3D final : public QWidget
{
    Q_OBJECT
public:
    explicit DialogoPieza3D(QString url, QWidget* padre = nullptr);
    ~DialogoPieza3D() override;

    const std::optional<QString>& elegida() const { return _elegida; }
    // Las piezas que dijo el modelo (nada hasta que lo dice).
    const std::optional<QStringList>& piezas() const { return _piezas; }
    bool modoRecorrido() const { return _modoRecorrido; }
    // El visor o el recorrido que se ve ahora.
    QWidget* vista() const { return _vista; }
    SelectorModoVisor3D* selector() const { return _selector; }
    QLineEdit* buscador() const { return _buscar; }
    // Las filas que se ven, en su orden.
    QList<FilaPieza3D*> filas() const { return _filas; }
    // El indicador mientras no hay piezas y el texto de un modelo sin piezas con nombre.
    QWidget* cargando() const { return _cargando; }
    QLabel* sinPiezas() const { return _sinPiezas; }

    void _elegir(const QString& nombre);
    void _alMateriales(const QStringList& nombres);
    void _fijarModo(bool recorrido);

signals:
    void elegidaCambiada();

private:
    void crearVista();
    void resaltar();
    void rehacerLista();

    QString _url;
    std::optional<QString> _elegida;
    std::optional<QStringList> _piezas;
    bool _modoRecorrido = false;
    AreaModelo3D* _area;
    QPointer<QWidget> _vista;
    SelectorModoVisor3D* _selector;
    QLineEdit* _buscar;
    QWidget* _cargando;
    QLabel* _sinPiezas;
    QVBoxLayout* _capaFilas;
    QList<FilaPieza3D*> _filas;
};

// "Vista inicial": el visor con la vista de inicio del elemento y "Usar esta vista", que lee la cámara y
// cierra con ella (llamada "Vista inicial").
class APP_EXPORT DialogoVistaInicial3D final : public QWidget
{
    Q_OBJECT
public:
    DialogoVistaInicial3D(const Elemento3D& elemento, std::function<void(VistaCamara)> alElegir,
                          QWidget* padre = nullptr);
    ~DialogoVistaInicial3D() override;
    Visor3D* visor() const { return _visor; }
    Visor3DController* controlador() const { return _controlador; }
    BotonDialogoPrincipal* boton() const { return _boton; }
    bool ocupado() const { return _ocupado; }
    QCoro::Task<> _usarEstaVista();

private:
    Visor3DController* _controlador;
    Visor3D* _visor;
    BotonDialogoPrincipal* _boton;
    std::function<void(VistaCamara)> _alElegir;
    bool _ocupado = false;
};

// "Entrada del recorrido": el recorrido con la entrada guardada y "Entrar desde aquí", que lee la postura
// del caminante y cierra con ella.
class APP_EXPORT DialogoEntrada3D final : public QWidget
{
    Q_OBJECT
public:
    DialogoEntrada3D(const Elemento3D& elemento, std::function<void(EntradaRecorrido)> alElegir,
                     QWidget* padre = nullptr);
    ~DialogoEntrada3D() override;
    Recorrido3D* recorrido() const { return _recorrido; }
    Visor3DController* controlador() const { return _controlador; }
    BotonDialogoPrincipal* boton() const { return _boton; }
    bool ocupado() const { return _ocupado; }
    QCoro::Task<> _entrarDesdeAqui();

private:
    Visor3DController* _controlador;
    Recorrido3D* _recorrido;
    BotonDialogoPrincipal* _boton;
    std::function<void(EntradaRecorrido)> _alElegir;
    bool _ocupado = false;
};

// Una fila de la lista de vistas: asa, "Nombre", "Ver", la estrella de la vista de inicio y "Borrar". Se
// identifica por el id de su vista; la de inicio lleva el borde teñido del acento.
class APP_EXPORT FilaVista3D final : public QWidget
{
    Q_OBJECT
public:
    FilaVista3D(const VistaCamara& vista, QWidget* padre = nullptr);
    const QString& id() const { return _id; }
    void fijarInicial(bool inicial);
    bool inicial() const { return _inicial; }
    QLineEdit* nombre() const { return _nombre; }
    QWidget* asa() const { return _asa; }
    QWidget* ver() const { return _ver; }
    QWidget* estrella() const { return _estrella; }
    QWidget* borrar() const { return _borrar; }

signals:
    void renombrada(const QString& id, const QString& nombre);
    void verPulsada(const QString& id);
    void estrellaPulsada(const QString& id);
    void borrada(const QString& id);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _id;
    bool _inicial = false;
    QWidget* _asa;
    QLineEdit* _nombre;
    QWidget* _ver;
    QWidget* _estrella;
    QWidget* _borrar;
};

// "Vistas de cámara": el visor con "Guardar esta vista" y la lista de las vistas, que se reordena
// arrastrando por el asa.
class APP_EXPORT DialogoVistas3D final : public QWidget
{
    Q_OBJECT
public:
    explicit DialogoVistas3D(const Elemento3D& elemento, QWidget* padre = nullptr);
    ~DialogoVistas3D() override;
    const VistasEditadas3D& vistas() const { return _vistas; }
    Visor3D* visor() const { return _visor; }
    Visor3DController* controlador() const { return _controlador; }
    BotonDialogoPrincipal* boton() const { return _boton; }
    bool ocupado() const { return _ocupado; }
    QList<FilaVista3D*> filas() const;
    QLabel* vacia() const { return _vacia; }

    QCoro::Task<> _guardarEstaVista();
    void _mover(int desde, int hasta);
    void _renombrar(const QString& id, const QString& nombre);
    void _borrar(const QString& id);
    void _alternarInicial(const QString& id);
    void _ver(const QString& id);

private:
    void rehacerLista();

    VistasEditadas3D _vistas;
    Visor3DController* _controlador;
    Visor3D* _visor;
    BotonDialogoPrincipal* _boton;
    QScrollArea* _columna;
    QWidget* _lista;
    QVBoxLayout* _filas;
    QLabel* _vacia;
    FilasOrdenables* _orden;
    bool _ocupado = false;
};

// Una fila de la lista de paradas: asa para arrastrar, "Nombre", "Ir allí" y "Borrar". Se identifica por
// el id de su parada, así que conserva su campo mientras se reordena la lista.
class APP_EXPORT FilaParada3D final : public QWidget
{
    Q_OBJECT
public:
    FilaParada3D(const ParadaRecorrido& parada, QWidget* padre = nullptr);
    const QString& id() const { return _id; }
    QLineEdit* nombre() const { return _nombre; }
    QWidget* asa() const { return _asa; }
    QWidget* irAlli() const { return _irAlli; }
    QWidget* borrar() const { return _borrar; }

signals:
    void renombrada(const QString& id, const QString& nombre);
    void irA(const QString& id);
    void borrada(const QString& id);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _id;
    QWidget* _asa;
    QLineEdit* _nombre;
    QWidget* _irAlli;
    QWidget* _borrar;
};

// "Paradas del recorrido": el recorrido con las paradas de la lista en su plano, "Guardar esta parada" y la
// lista que se reordena arrastrando por el asa.
class APP_EXPORT DialogoParadas3D final : public QWidget
{
    Q_OBJECT
public:
    explicit DialogoParadas3D(const Elemento3D& elemento, QWidget* padre = nullptr);
    ~DialogoParadas3D() override;
    const QList<ParadaRecorrido>& paradas() const { return _paradas; }
    Recorrido3D* recorrido() const { return _recorrido; }
    Visor3DController* controlador() const { return _controlador; }
    BotonDialogoPrincipal* boton() const { return _boton; }
    bool ocupado() const { return _ocupado; }
    // Las filas en el orden de la lista (vacío sin paradas) y el texto de la lista vacía.
    QList<FilaParada3D*> filas() const;
    QLabel* vacia() const { return _vacia; }

    QCoro::Task<> _guardarEstaParada();
    void _mover(int desde, int hasta);
    void _renombrar(const QString& id, const QString& nombre);
    void _borrar(const QString& id);
    void _irA(const QString& id);

private:
    void rehacerLista();
    void mandarParadas();

    Elemento3D _elemento;
    QList<ParadaRecorrido> _paradas;
    Visor3DController* _controlador;
    Recorrido3D* _recorrido;
    BotonDialogoPrincipal* _boton;
    QWidget* _lista;
    QVBoxLayout* _filas;
    QLabel* _vacia;
    FilasOrdenables* _orden;
    bool _ocupado = false;
};

APP_EXPORT QCoro::Task<std::optional<QString>> elegirPieza3D(QWidget* contexto, QString url);
APP_EXPORT QCoro::Task<std::optional<VistaCamara>> elegirVistaInicial3D(QWidget* contexto,
                                                                        Elemento3D elemento);
APP_EXPORT QCoro::Task<std::optional<VistasEditadas3D>> editarVistas3D(QWidget* contexto,
                                                                       Elemento3D elemento);
APP_EXPORT QCoro::Task<std::optional<EntradaRecorrido>> elegirEntradaRecorrido(QWidget* contexto,
                                                                               Elemento3D elemento);
APP_EXPORT QCoro::Task<std::optional<QList<ParadaRecorrido>>> editarParadasRecorrido(QWidget* contexto,
                                                                                     Elemento3D elemento);
