#pragma once

// Las reglas de un elemento de imagen (`_SeccionReglas`): qué valor mira, la lista ordenada de reglas
// (una condición sobre el valor y la imagen que se ve mientras se cumple) en tarjetas, la imagen principal
// de cuando no se cumple ninguna y el campo de prueba. Cada cambio del documento es un `actualizarElemento`
// apuntado; el valor de prueba no es del documento.

#include "FilasPropiedades.h"
#include "OrdenTarjeta.h"
#include "VistaImagen.h"

#include "Diagrama/Documento/ElementoImagen.h"
#include "Diagrama/Documento/ReglaImagen.h"
#include "ElegirFuente.h"

#include "app_export.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class Animacion;
class DesplegableEditor;
class EditorDiagramaController;
class QLabel;

namespace Propiedades {

class BotonContorno;
class BotonTextoPanel;
class CampoNumero;
class ListaFilas;
class MiniBoton;

// ─── Las reglas, sin widgets ───────────────────────────────────────────────────────────────────

// La regla que añade "Añadir regla" tras `reglas`: igual a (el valor de la última redondeado abajo) + 1, o a
// 0 sin reglas, con la imagen subida.
APP_EXPORT ReglaImagen reglaImagenNueva(const QList<ReglaImagen>& reglas, const QString& url);
// La regla con otro operador: `entre` toma su segundo valor o el primero + 10; los demás lo dejan como está.
APP_EXPORT ReglaImagen conOperadorImagen(const ReglaImagen& regla, OperadorRegla operador);
// La lista con la regla `indice` movida `d` puestos (limitado a la lista).
APP_EXPORT QList<ReglaImagen> moverRegla(QList<ReglaImagen> reglas, int indice, int d);
// La posición de la primera regla que se cumple para el valor (ninguna sin valor o si no se cumple ninguna).
APP_EXPORT std::optional<int> reglaActiva(const ElementoImagen& elemento, std::optional<double> valor);
// La línea del resultado de la prueba: nada sin valor; "Se ve la imagen principal"; "Se cumple la regla N".
APP_EXPORT std::optional<QString> resultadoPruebaReglas(std::optional<double> valor,
                                                        std::optional<int> activa);

// ─── Piezas ────────────────────────────────────────────────────────────────────────────────────

// `_TarjetaRegla`: la miniatura de su imagen y "Regla N"; el operador y el valor (o "Desde" y "Hasta");
// subir, bajar y quitar. La regla activa, en el acento.
class APP_EXPORT TarjetaRegla : public QWidget
{
    Q_OBJECT
public:
    explicit TarjetaRegla(QWidget* padre = nullptr);
    void fijar(const ReglaImagen& regla, int indice, int total, bool activa,
               std::function<void(ReglaImagen)> alCambiar, std::function<void()> alCambiarImagen,
               std::function<void(int)> alMover, std::function<void()> alQuitar);
    bool activa() const { return _activa; }
    MiniaturaMedio* miniatura() const { return _miniatura; }
    QLabel* numero() const { return _numero; }
    DesplegableEditor* operador() const { return _operador; }
    CampoNumero* valor() const { return _valor; }
    CampoNumero* desde() const { return _desde; }
    CampoNumero* hasta() const { return _hasta; }
    MiniBoton* subir() const { return _orden.subir(); }
    MiniBoton* bajar() const { return _orden.bajar(); }
    MiniBoton* quitar() const { return _orden.quitar(); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void cambiar(const ReglaImagen& regla);

    MiniaturaMedio* _miniatura;
    QLabel* _numero;
    DesplegableEditor* _operador;
    CampoNumero* _valor;
    CampoNumero* _desde;
    CampoNumero* _hasta;
    OrdenTarjeta _orden;
    ReglaImagen _regla;
    bool _activa = false;
    Animacion* _marca;
    std::function<void(ReglaImagen)> _alCambiar;
};

// La caja del valor que miran las reglas: su icono, el equipo, el nombre, "Cambiar parámetro" y "Quitar las
// reglas".
class APP_EXPORT CajaFuenteReglas : public QWidget
{
    Q_OBJECT
public:
    explicit CajaFuenteReglas(QWidget* padre = nullptr);
    void fijar(const ReferenciaParametro& fuente, std::function<void()> cambiar,
               std::function<void()> quitar);
    QLabel* equipo() const { return _equipo; }
    QLabel* nombre() const { return _nombre; }
    BotonTextoPanel* cambiar() const { return _cambiar; }
    BotonTextoPanel* quitar() const { return _quitar; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QLabel* _tipo;
    QLabel* _equipo;
    QLabel* _nombre;
    BotonTextoPanel* _cambiar;
    BotonTextoPanel* _quitar;
    std::function<void()> _alCambiar;
    std::function<void()> _alQuitar;
};

// La fila de la imagen principal: su miniatura y "Si no se cumple ninguna: la imagen principal", con el borde
// en el acento mientras es lo que se vería (180 ms).
class APP_EXPORT FilaImagenPrincipal : public QWidget
{
    Q_OBJECT
public:
    explicit FilaImagenPrincipal(QWidget* padre = nullptr);
    void fijar(const QString& url, bool seVe);
    bool seVe() const { return _seVe; }
    MiniaturaMedio* miniatura() const { return _miniatura; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    MiniaturaMedio* _miniatura;
    bool _seVe = false;
    Animacion* _marca;
};

struct APP_EXPORT EntradasReglas
{
    std::shared_ptr<const ElementoImagen> elemento;
    QPointer<EditorDiagramaController> controlador;
    SubirImagenPanel subirImagen;
    ElegirFuente elegirFuente;
};

class APP_EXPORT SeccionReglas : public QWidget
{
    Q_OBJECT
public:
    explicit SeccionReglas(QWidget* padre = nullptr);
    void fijar(EntradasReglas entradas);
    ListaFilas* lista() const { return _lista; }

    QCoro::Task<void> _elegirParametro();
    QCoro::Task<void> _anadirRegla();
    QCoro::Task<void> _cambiarImagen(int indice);
    void _cambiarRegla(int indice, const ReglaImagen& regla);
    void _moverRegla(int indice, int d);
    void _quitarRegla(int indice);
    void _quitarReglas();

private:
    QList<FilaPropiedades> filas();
    void aplicar(std::function<std::shared_ptr<const ElementoImagen>(const ElementoImagen&)> cambio);

    EntradasReglas _e;
    ListaFilas* _lista;
};

APP_EXPORT FilaPropiedades seccionReglas(const QString& clave, EntradasReglas entradas);

} // namespace Propiedades
