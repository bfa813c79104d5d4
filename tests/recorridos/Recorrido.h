#pragma once

// Apoyo de los recorridos: la ventana principal tal como la abre el programa (AppWindow con el motor
// de data/app.so), bajo el Xvfb de las pruebas (plataforma xcb) y con las animaciones puestas, contra
// el devstack de las pruebas con los datos de la demostración; el ratón y el teclado sobre los widgets
// que se ven, buscados por su texto o su nombre; las esperas con el reloj del proyecto y la
// comprobación de que lo que enseña la ventana es lo que pinta de nuevo el mismo estado.

#include "NubePrueba.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"
#include "TeselasPrueba.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class AppWindow;
class OrvaneApp;

namespace Recorrido {

// Cuentas de la demostración (devstack/ajustes.json), con sus permisos y su token del cloud.
struct Cuenta
{
    QString correo;
    QString clave;
};
Cuenta administrador();
Cuenta tecnico();
// Los datos de la demostración (devstack/esquema/demo) y sus cuentas, como los pone ./scripts/devstack; para
// los recorridos en una ventana propia (una vez por proceso, tras arrancar el servidor con los equipos de la
// demostración).
void cargarDemostracion(ServidorBackendPrueba& servidor);

// Texto que enseña un widget: el de una etiqueta, un botón o un campo (o su texto de ayuda), el de los
// widgets pintados de la aplicación que lo exponen, su nombre accesible o su ayuda emergente.
QString textoDe(const QWidget* widget);
// El widget se ve de verdad: visible, con algo de él dentro de la ventana y sin taparse su centro.
bool seVe(const QWidget* widget);

// Fixture de un recorrido: la sesión de un proceso (servidores, datos, reloj, carpetas propias) y una
// ventana nueva en cada prueba. Falla la prueba con un aviso de Qt inesperado.
class Prueba : public ::testing::Test
{
protected:
    Prueba();
    ~Prueba() override;
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    QWidget* ventana() const;
    OrvaneApp* raiz() const;
    RelojFalso& reloj() { return *_reloj; }
    NubePrueba& nube() { return *_nube; }

    // --- Buscar lo que se ve ---
    // El widget visible que enseña exactamente `texto` (el más profundo si varios anidados lo enseñan);
    // nulo si no hay.
    QWidget* conTexto(const QString& texto, QWidget* dentro = nullptr) const;
    QList<QWidget*> todosConTexto(const QString& texto, QWidget* dentro = nullptr) const;
    // Widget visible de ese nombre de objeto (y clase).
    template <typename T = QWidget> T* llamado(const QString& nombre) const
    {
        for (T* w : ventana()->findChildren<T*>(nombre))
            if (seVe(w))
                return w;
        return nullptr;
    }
    // Primer widget visible de esa clase (por nombre de clase: las de la aplicación no exportadas).
    QWidget* deClase(const char* clase, QWidget* dentro = nullptr) const;
    QList<QWidget*> todosDeClase(const char* clase, QWidget* dentro = nullptr) const;

    // --- Ratón y teclado, por la ventana como los de una persona ---
    // Clic en el centro del widget (o en `punto`, en sus coordenadas): antes comprueba que es él (o uno
    // de sus hijos) lo que está bajo el puntero.
    void clic(QWidget* widget, QPoint punto = QPoint(-1, -1));
    // Clic en el widget que enseña `texto` (falla si no se ve).
    void clicEn(const QString& texto, QWidget* dentro = nullptr);
    // Clic en la pestaña de ese título de una barra de pestañas que se ve.
    void clicEnPestana(const QString& texto);
    // Clic en un punto de la ventana, sobre lo que haya.
    void clicVentana(QPoint punto);
    void moverA(QWidget* widget, QPoint punto = QPoint(-1, -1));
    // Muescas de rueda (positivas: hacia arriba, acercar) en un punto del widget, al widget de debajo.
    void rueda(QWidget* widget, QPoint punto, int muescas);
    // Teclea en el widget con el foco.
    void teclear(const QString& texto);
    void tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);

    // --- Tiempo ---
    // Atiende eventos, con el reloj del proyecto a la par del real, hasta que se cumpla (o `limiteMs`
    // de tiempo real). Las esperas de red van por aquí.
    bool esperarQue(const std::function<bool()>& condicion, int limiteMs = 20000);
    // Deja pasar `ms` de reloj del proyecto (y del simulador del cloud) fotograma a fotograma.
    void avanzar(std::chrono::milliseconds ms);
    // Nada se toca durante `ms` (y el simulador del cloud a la par): el reloj del proyecto corre a
    // saltos de 2 s, con lo vencido atendido en cada uno.
    void quieto(std::chrono::milliseconds ms);
    // Deja terminar lo que entra o sale (unos 1,2 s de reloj del proyecto).
    void asentar();

    // --- Fotogramas ---
    // Lo que enseña la ventana ahora (su memoria de pantalla, lo que Xvfb recibe).
    QImage mostrado();
    // La ventana pintada entera de nuevo, widget a widget.
    QImage pintadoNuevo();
    // Falla la prueba si lo que se enseña difiere de un pintado nuevo del mismo estado (más allá de una
    // tolerancia pequeña, y también un segundo después): la memoria de pantalla de la ventana contra
    // sus widgets pintados enteros, y la imagen que guarda cada lienzo de diagrama contra su escena
    // pintada entera en el mismo instante. Entonces deja las imágenes y su diferencia en
    // <build>/recorridos/.
    void comprobarFotograma(const QString& nombre);
    // Falla la prueba con cada texto que no cabe en lo que se ve (la ventana y las que tiene abiertas);
    // lo hacen también `comprobarFotograma` y `captura`.
    void comprobarTextos(const QString& paso);
    // Guarda lo que se ve en <build>/recorridos/<prueba>_<nombre>.png (para mirarlo).
    void captura(const QString& nombre);

    // --- Pasos comunes ---
    // Cierra la ventana de la aplicación, como al salir, y la abre de nuevo, como un arranque: lo que la
    // aplicación guarda en disco sigue (también la sesión).
    void reabrir();
    void cambiarTamano(QSize tamano);
    // Inicia sesión por la pantalla de inicio de sesión; rechaza guardar las credenciales.
    void iniciarSesion(const Cuenta& cuenta);
    // Pulsa una fila del menú lateral y espera a que su pestaña se vea.
    void irAPestana(const QString& titulo);

private:
    void abrirVentana();
    void cerrarVentana();
    // Mueve el puntero al punto de esa ventana y pulsa allí.
    void pulsarEn(QWidget* ventanaW, QPoint punto);
    QString carpetaSalida() const;
    QString nombrePrueba() const;

    static inline std::unique_ptr<QTemporaryDir> _carpetas;
    static inline std::unique_ptr<TeselasPrueba> _teselas;
    static inline std::unique_ptr<NubePrueba> _nube;
    static inline std::unique_ptr<RelojFalso> _reloj;
    QElapsedTimer _cronometro;
    std::unique_ptr<AppWindow> _ventana;
};

} // namespace Recorrido
