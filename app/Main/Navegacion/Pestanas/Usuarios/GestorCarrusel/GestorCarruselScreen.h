#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class BrandAppBar;
class CarruselController;
class GestorCarruselRepositorio;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class VarianteInicioController;

namespace PiezasGestorCarrusel {
class BotonAnadir;
class CarruselMarquee;
class ItemCarrusel;
class OpcionVariante;
} // namespace PiezasGestorCarrusel

// "Tarjeta de la derecha de Inicio": las dos opciones del diseño que ven los usuarios.
class APP_EXPORT SelectorVarianteInicio : public QWidget
{
    Q_OBJECT
public:
    explicit SelectorVarianteInicio(VarianteInicioController* controlador, QWidget* padre = nullptr);

    VarianteInicioController* controlador() const { return _controlador; }
    QList<PiezasGestorCarrusel::OpcionVariante*> opciones() const { return _opciones; }

private:
    void _pintar();

    VarianteInicioController* _controlador;
    QWidget* _cargando;
    QWidget* _fila;
    QList<PiezasGestorCarrusel::OpcionVariante*> _opciones;
};

// El panel de un carrusel: cabecera con el botón de añadir, la lista reordenable de sus imágenes (o su
// estado vacío) y la vista previa en vivo.
class APP_EXPORT CarruselPanel : public QWidget
{
    Q_OBJECT
public:
    // Quien elige el fichero (el diálogo del sistema si no se da): la ruta, o vacía si se cancela.
    using SelectorFichero = std::function<QString(QWidget*)>;
    static void fijarSelectorFichero(SelectorFichero selector);

    CarruselPanel(CarruselController* controlador, QString titulo, QString descripcion, IconoMaterial icono,
                  QWidget* padre = nullptr);

    CarruselController* controlador() const { return _controlador; }
    const QString& titulo() const { return _titulo; }
    PiezasGestorCarrusel::BotonAnadir* botonAnadir() const { return _anadir; }
    PiezasGestorCarrusel::CarruselMarquee* vistaPrevia() const { return _marquee; }
    QList<PiezasGestorCarrusel::ItemCarrusel*> items() const { return _items; }
    QString textoCuenta() const;
    // 0 cargando, 1 vacío, 2 la lista.
    int estadoVisible() const;
    // El índice final de una fila arrastrada si se soltara ahora (nada sin arrastre).
    std::optional<int> destinoArrastre() const { return _hasta; }

    QCoro::Task<> subirImagen();
    QCoro::Task<> eliminar(int indice);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void _pintar();
    void _empezarArrastre(int indice);
    void _moverArrastre(QPoint global);
    void _soltarArrastre(QPoint global);
    int _indiceEn(QPoint global) const;

    CarruselController* _controlador;
    QString _titulo;
    PiezasGestorCarrusel::BotonAnadir* _anadir;
    QStackedLayout* _estados;
    QWidget* _cargando;
    QWidget* _vacio;
    QWidget* _lista;
    QLabel* _cuenta;
    QWidget* _contenedorItems;
    QVBoxLayout* _capaItems;
    QWidget* _linea;
    PiezasGestorCarrusel::CarruselMarquee* _marquee;
    QList<PiezasGestorCarrusel::ItemCarrusel*> _items;
    std::optional<int> _desde;
    std::optional<int> _hasta;
};

// "Carruseles": las imágenes de los tres carruseles de la aplicación (inicio de sesión, la tarjeta clásica
// de Inicio y el de clientes) y el diseño de la tarjeta de Inicio. Desde 1000 px de ancho los tres paneles
// van uno al lado del otro; más estrecha, en una columna que se desplaza.
class APP_EXPORT GestorCarruselScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int anchoAncho = 1000;
    static constexpr int anchoCompacto = 700;

    GestorCarruselScreen(GestorCarruselRepositorio* repositorio, std::function<void()> volver,
                         QWidget* padre = nullptr);
    ~GestorCarruselScreen() override;

    BrandAppBar* barra() const { return _barra; }
    SelectorVarianteInicio* selector() const { return _selector; }
    QList<CarruselPanel*> paneles() const { return _paneles; }
    CarruselPanel* panel(const QString& pantalla) const;
    bool enColumnas() const { return _enColumnas; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _ponerBarra();
    void _colocar();

    GestorCarruselRepositorio* _repositorio;
    std::function<void()> _volver;
    QVBoxLayout* _capa;
    BrandAppBar* _barra = nullptr;
    bool _barraCompacta = false;
    QScrollArea* _area;
    QWidget* _contenido = nullptr;
    SelectorVarianteInicio* _selector;
    QList<CarruselPanel*> _paneles;
    std::optional<bool> _colocadoEnColumnas;
    bool _enColumnas = false;
};
