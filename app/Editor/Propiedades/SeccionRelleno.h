#pragma once

// La sección del relleno que va más allá de un color liso, común a las formas, al fondo de la pantalla y a
// los contenedores: un degradado de 2 a 4 colores y un patrón dibujado encima. Muestra lo que recibe y
// comunica cada cambio por sus dos funciones (con si se apunta en el historial); nunca toca el documento.

#include "FilasPropiedades.h"

#include "Diagrama/Documento/DegradadoRelleno.h"
#include "Diagrama/Documento/PatronRelleno.h"

#include "app_export.h"

#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class DesplegableEditor;
class MuestraColor;

namespace Propiedades {

class ListaFilas;
class MiniBoton;

struct APP_EXPORT EntradasRelleno
{
    // El color liso del dueño: siembra un degradado nuevo y decide el color de un patrón nuevo.
    QRgb base{};
    std::optional<DegradadoRelleno> degradado;
    std::optional<PatronRelleno> patron;
    // Ninguno: quitarlo. `registrar` falso en los movimientos de un deslizador (tras su gesto).
    std::function<void(std::optional<DegradadoRelleno>, bool registrar)> alDegradado;
    std::function<void(std::optional<PatronRelleno>, bool registrar)> alPatron;
    std::function<void()> alEmpezar;
};

// La fila de la sección (agrupa sus propios bloques "RELLENO" y "PATRÓN").
APP_EXPORT FilaPropiedades seccionRelleno(const QString& clave, EntradasRelleno entradas);

// Un trozo de la sección que se abre y se cierra cambiando de alto en 220 ms (ease-out cúbica), anclado
// arriba: mientras se cierra sigue mostrando sus filas de antes, sin atender al puntero.
class APP_EXPORT BloqueAnimado : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracion{220};

    explicit BloqueAnimado(QWidget* padre = nullptr);
    // Sin filas se cierra.
    void mostrar(const QList<FilaPropiedades>& filas);
    bool abierto() const { return _abierto; }
    // Fracción del alto natural a la vista (0 cerrado, 1 abierto).
    double fraccion() const;
    ListaFilas* cuerpo() const { return _cuerpo; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    bool event(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    int natural(int ancho) const;
    void colocar();

    ListaFilas* _cuerpo;
    Animacion* _anim;
    bool _abierto = false;
};

// "Colores": una muestra de 26 por color y los botones de quitar el último (con más de 2) y de añadir
// (con menos de 4).
class APP_EXPORT FilaColoresDegradado : public QWidget
{
    Q_OBJECT
public:
    explicit FilaColoresDegradado(QWidget* padre = nullptr);
    void fijar(const QList<QRgb>& colores, std::function<void(int, QRgb)> alCambiarColor,
               std::function<void()> alQuitar, std::function<void()> alAnadir);
    QList<MuestraColor*> muestras() const { return _muestras; }
    MiniBoton* quitar() const { return _quitar; }
    MiniBoton* anadir() const { return _anadir; }

private:
    QList<MuestraColor*> _muestras;
    MiniBoton* _quitar;
    MiniBoton* _anadir;
    std::function<void(int, QRgb)> _alCambiarColor;
};

// "Dibujo": el desplegable de 168 con "Ninguno" y los siete dibujos, cada uno con su icono.
class APP_EXPORT FilaDibujoPatron : public QWidget
{
    Q_OBJECT
public:
    explicit FilaDibujoPatron(QWidget* padre = nullptr);
    // Ninguno: sin patrón.
    void fijar(std::optional<TipoPatron> actual, std::function<void(std::optional<TipoPatron>)> alElegir);
    DesplegableEditor* desplegable() const { return _desplegable; }

private:
    DesplegableEditor* _desplegable;
    std::function<void(std::optional<TipoPatron>)> _alElegir;
};

} // namespace Propiedades
