#pragma once

// Los diálogos que preparan un modelo 3D mirando el propio modelo: la vista inicial, la entrada del
// recorrido y sus paradas. Cada uno enseña el modelo en el visor o en el recorrido con un controlador suyo
// para leer la cámara o la postura, y da su resultado al confirmar o nada si se cancela o se descarta.

#include "app_export.h"

#include "Diagrama/Documento/Elemento3D.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class BotonDialogoPrincipal;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class Recorrido3D;
class Visor3D;
class Visor3DControlador;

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
    Visor3DControlador* controlador() const { return _controlador; }
    BotonDialogoPrincipal* boton() const { return _boton; }
    bool ocupado() const { return _ocupado; }
    QCoro::Task<> _usarEstaVista();

private:
    Visor3DControlador* _controlador;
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
    Visor3DControlador* controlador() const { return _controlador; }
    BotonDialogoPrincipal* boton() const { return _boton; }
    bool ocupado() const { return _ocupado; }
    QCoro::Task<> _entrarDesdeAqui();

private:
    Visor3DControlador* _controlador;
    Recorrido3D* _recorrido;
    BotonDialogoPrincipal* _boton;
    std::function<void(EntradaRecorrido)> _alElegir;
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
    Visor3DControlador* controlador() const { return _controlador; }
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

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void rehacerLista();
    void mandarParadas();

    Elemento3D _elemento;
    QList<ParadaRecorrido> _paradas;
    Visor3DControlador* _controlador;
    Recorrido3D* _recorrido;
    BotonDialogoPrincipal* _boton;
    QWidget* _lista;
    QVBoxLayout* _filas;
    QLabel* _vacia;
    QHash<QString, FilaParada3D*> _porId;
    QPointer<FilaParada3D> _arrastrada;
    bool _ocupado = false;
};

APP_EXPORT QCoro::Task<std::optional<VistaCamara>> elegirVistaInicial3D(QWidget* contexto,
                                                                        Elemento3D elemento);
APP_EXPORT QCoro::Task<std::optional<EntradaRecorrido>> elegirEntradaRecorrido(QWidget* contexto,
                                                                               Elemento3D elemento);
APP_EXPORT QCoro::Task<std::optional<QList<ParadaRecorrido>>> editarParadasRecorrido(QWidget* contexto,
                                                                                     Elemento3D elemento);
