// main común de las pruebas: QApplication (plataforma offscreen salvo que la prueba pida otra) y GoogleTest.
//
// Cada prueba falla si Qt avisa, mientras corre, de algo de pintado, de objetos o de red que no esté en la
// lista de permitidos de abajo: esos avisos son fallos de verdad (un pintor sobre un dispositivo ocupado,
// una conexión a una señal que no existe, una respuesta de red abortada dos veces) que de otro modo solo
// se ven en la terminal. Los recoge un manejador de mensajes y un oyente de GoogleTest los comprueba al
// acabar cada prueba (también lo que avisan el destructor del fixture y los hilos de red), con un
// ADD_FAILURE de esa misma prueba. Los capturadores de registro de las pruebas (RegistroQt...) encadenan
// con este manejador.

#ifdef VELMORA_PRUEBAS_CON_APP
#include "Kit/Marco/AvisosPlataforma.h"
#include "Vivo/Elementos/VistasTipos.h"
#endif

#include "AvisoCaida.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Las clases de aviso que hacen fallar una prueba, por la categoría del mensaje o por el principio de su
// texto (los avisos de Qt que no llevan categoría empiezan por la clase y el método que avisan).
struct Clase
{
    const char* nombre;
    std::initializer_list<const char*> categorias; // prefijos de categoría
    std::initializer_list<const char*> prefijos;   // prefijos de texto
};

const Clase clases[] = {
    // Pintado: un pintor sin dispositivo o sobre uno que ya se está pintando, motores de pintado.
    {"pintado",
     {"qt.gui.painting", "qt.widgets.painting"},
     {"QPainter", "QPaintDevice", "QPaintEngine", "Painter not active", "QWidgetEffectSource",
      "QWidget::paintEngine", "QWidget::repaint: Recursive repaint"}},
    // Objetos: conexiones fallidas, temporizadores e hijos entre hilos, invocaciones a métodos que no hay.
    {"objetos",
     {"qt.core.qobject", "qt.core.qmetaobject"},
     {"QObject", "QMetaObject", "QMetaMethod", "QBasicTimer", "QSocketNotifier",
      "QThread:", "QCoreApplication::postEvent", "QCoreApplication::sendEvent", "QWidget::setParent"}},
    // Red: respuestas, gestor de accesos, TLS, sockets.
    {"red",
     {"qt.network"},
     {"QNetworkReply", "QNetworkAccessManager", "QNetworkDiskCache", "QSsl", "QAbstractSocket", "QTcpSocket",
      "QTcpServer", "QUdpSocket", "QLocalSocket", "QLocalServer", "QHttp", "QWebSocket"}},
};

// Avisos permitidos: solo los inofensivos que no dependen de nosotros, cada uno con su porqué. El patrón
// se busca en el texto entero del mensaje. Hoy ninguno: cada aviso que la suite destapó tenía su causa en
// el código (y se arregló allí).
struct Permitido
{
    const char* patron; // expresión regular sobre el texto
    const char* porque;
};

constexpr std::array<Permitido, 0> permitidos{};

const char* claseDe(const QMessageLogContext& contexto, const QString& texto)
{
    const char* categoria = contexto.category ? contexto.category : "default";
    const bool sinCategoria = std::strcmp(categoria, "default") == 0;
    for (const Clase& c : clases) {
        for (const char* p : c.categorias) {
            if (std::strncmp(categoria, p, std::strlen(p)) == 0)
                return c.nombre;
        }
        // Los mensajes de otras categorías (las de la aplicación, las de la plataforma) no se miran por
        // el texto.
        for (const char* p : c.prefijos) {
            if (sinCategoria && texto.startsWith(QLatin1StringView(p)))
                return c.nombre;
        }
    }
    return nullptr;
}

bool permitido(const QString& texto)
{
    static const QList<QRegularExpression> patrones = [] {
        QList<QRegularExpression> l;
        for (const Permitido& p : permitidos) {
            Q_ASSERT(p.porque && *p.porque);
            l.append(QRegularExpression(QString::fromUtf8(p.patron)));
        }
        return l;
    }();
    return std::any_of(patrones.begin(), patrones.end(),
                       [&](const QRegularExpression& r) { return r.match(texto).hasMatch(); });
}

QMutex& mutex()
{
    static QMutex m;
    return m;
}

// Los avisos inesperados desde la última comprobación.
QStringList& pendientes()
{
    static QStringList l;
    return l;
}

QtMessageHandler manejadorPrevio = nullptr;

void manejador(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    if (tipo == QtWarningMsg || tipo == QtCriticalMsg) {
        if (const char* clase = claseDe(contexto, texto); clase && !permitido(texto)) {
            QMutexLocker cerrojo(&mutex());
            pendientes().append(u"["_s + QLatin1StringView(clase) + u"] "_s + texto);
        }
    }
    if (manejadorPrevio)
        manejadorPrevio(tipo, contexto, texto);
}

QStringList recoger()
{
    QMutexLocker cerrojo(&mutex());
    return std::exchange(pendientes(), {});
}

// Cada aviso una vez, en el orden en que llegó, con las veces que se repitió.
std::string resumen(const QStringList& avisos)
{
    QStringList distintos;
    QHash<QString, int> veces;
    for (const QString& a : avisos) {
        if (veces[a]++ == 0)
            distintos.append(a);
    }
    std::string texto;
    for (const QString& a : std::as_const(distintos)) {
        texto += "  " + a.toStdString();
        if (veces[a] > 1)
            texto += " (" + std::to_string(veces[a]) + " veces)";
        texto += '\n';
    }
    return texto;
}

// Entrega los sucesos en cola y los borrados diferidos hasta que no quede nada (con un tope, por si algo
// se vuelve a encolar sin fin).
void vaciarEventos()
{
    if (!QCoreApplication::instance())
        return;
    for (int vuelta = 0; vuelta < 8; ++vuelta) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class ComprobadorAvisos : public testing::EmptyTestEventListener
{
public:
    // Lo que avisó antes de la primera prueba (al crear la aplicación) no es de ninguna: se cuenta al final.
    void OnTestStart(const testing::TestInfo&) override { _fuera += recoger(); }

    void OnTestEnd(const testing::TestInfo&) override
    {
        // La prueba ya deshizo su fijación: lo que quedó en cola (corrutinas que reanudan porque su
        // diálogo o su ruta murieron con ella, borrados diferidos) se entrega ahora, como lo haría el
        // bucle de eventos del programa, y sus avisos cuentan para esta prueba.
        vaciarEventos();
        const QStringList avisos = recoger();
        if (!avisos.isEmpty())
            ADD_FAILURE() << "Qt avisó durante la prueba:\n" << resumen(avisos);
    }

    void OnTestProgramEnd(const testing::UnitTest&) override { _fuera += recoger(); }

    const QStringList& fuera() const { return _fuera; }

private:
    QStringList _fuera;
};

// Bajo X el puntero de verdad es uno para todas las pruebas que corren a la vez en el mismo Xvfb, y las
// ventanas de todas se abren en la misma esquina. Donde lo deja Xvfb (el centro) queda encima de ellas: una
// ventana de otra prueba que aparece sobre él hace que X avise a la nuestra de que el puntero se fue, y Qt
// saca de su widget al que las pruebas habían puesto el puntero encima con sus sucesos (una miniatura que
// dejaba de animarse a media prueba). Además Qt mira dónde está al mostrar un widget, y si cae en él le da
// el puntero. En la esquina de abajo a la derecha no lo tapa ninguna de esas ventanas.
void apartarPuntero()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        return;
    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        QCursor::setPos(pantalla, pantalla->geometry().bottomRight());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    manejadorPrevio = qInstallMessageHandler(manejador);
    instalarAvisoCaida();
    testing::InitGoogleTest(&argc, argv);
    // El oyente se añade después del que imprime: GoogleTest llama a los OnTestEnd al revés, así que el
    // fallo queda anotado antes de que se imprima el resultado de la prueba.
    auto* comprobador = new ComprobadorAvisos;
    testing::UnitTest::GetInstance()->listeners().Append(comprobador);
    int resultado = 0;
#ifdef VELMORA_PRUEBAS_CON_APP
    // Como al arrancar la aplicación: las vistas que la escena no conoce, en la fila de su tipo.
    registrarVistasTipos();
    registrarAvisosPlataforma();
#endif
    {
        QApplication aplicacion(argc, argv);
        apartarPuntero();
        resultado = RUN_ALL_TESTS();
    }
    QStringList fuera = comprobador->fuera() + recoger();
    if (!fuera.isEmpty()) {
        std::fprintf(stderr, "Qt avisó fuera de las pruebas:\n%s", resumen(fuera).c_str());
        resultado = 1;
    }
    return resultado;
}
