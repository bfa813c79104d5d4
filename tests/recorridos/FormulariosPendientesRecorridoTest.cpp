// Los formularios de dos partes en manos de dos personas, con los formularios de la demostración: el
// administrador envía "Garantías" al técnico; el técnico lo encuentra en "Recibidos", ve lo del emisor
// bloqueado, aprueba la garantía, firma y lo completa; el administrador lo ve completado en "Enviados" con
// "Mostrar hechos" y abre su PDF, que se enseña en el visor de la aplicación. Un completado cuyo procesado
// falla queda en error y el emisor lo reintenta desde "Enviados". Con las animaciones puestas: el cuerpo
// cambia de pestaña con su fundido y las tarjetas entran, y todo acaba quieto, sin efectos y como recién
// pintado.

#include "BaseDatosPrueba.h"
#include "Recorrido.h"

#include "Main/Navegacion/Pestanas/ServicioTecnico/CampoFirma.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/FormularioDinamico.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/PanelFormularios.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/PiezasFormularioDinamico.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Recividos-Enviados/FormularioReceptor.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Recividos-Enviados/PantallaFormulariosPendientes.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/ServicioTecnicoController.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/ServicioTecnicoScreen.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Visores/ColumnaPaginasPdf.h"
#include "Plataforma/Visores/VisorPDFScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace FormulariosPendientesRecorridoTest {

class FormulariosPendientes : public Recorrido::Prueba
{
protected:
    void SetUp() override
    {
        Recorrido::Prueba::SetUp();
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar("DELETE FROM devstack.fallos_funciones");
        bd.ejecutar("DELETE FROM public.formularios_respuestas WHERE formulario_id = 'garantias'");
        // El PDF que se abriría con el programa del sistema se enseña en el visor de la aplicación.
        PantallaFormulariosPendientes::setAbridorPdf([this](const QUrl& url) {
            abiertos << url;
            QFile f(url.toLocalFile());
            if (!f.open(QIODevice::ReadOnly))
                return false;
            auto* navegador = ventana()->findChild<Navegador*>();
            if (!navegador)
                return false;
            auto* visor = new VisorPDFScreen(f.readAll(), u"Garantías.pdf"_s, {});
            visor->setObjectName(u"visorPdf"_s);
            navegador->empujar(visor);
            return true;
        });
    }
    void TearDown() override
    {
        PantallaFormulariosPendientes::setAbridorPdf({});
        Recorrido::Prueba::TearDown();
    }

    ServicioTecnicoScreen* pestana()
    {
        irAPestana(u"Servicio Técnico"_s);
        ServicioTecnicoScreen* p = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            p = nullptr;
            for (auto* s : ventana()->findChildren<ServicioTecnicoScreen*>())
                if (Recorrido::seVe(s))
                    p = s;
            return p && !p->controlador()->cargando() && !p->controlador()->comprobandoAdmin() &&
                   !p->controlador()->formularios().isEmpty();
        })) << "la pestaña no carga sus formularios";
        asentar();
        return p;
    }

    void salir()
    {
        ASSERT_NO_FATAL_FAILURE(irAPestana(u"Ajustes"_s));
        QWidget* boton = nullptr;
        ASSERT_TRUE(esperarQue(
            [&] { return (boton = llamado(u"botonSesion"_s)) != nullptr && Recorrido::seVe(boton); }));
        asentar();
        clic(boton);
        ASSERT_TRUE(esperarQue([&] { return deClase("LoginScreen") != nullptr; }));
        asentar();
    }

    PantallaFormulariosPendientes* abrirPendientes(ServicioTecnicoScreen* p)
    {
        QWidget* boton = p->findChild<QWidget*>(u"botonPendientes"_s);
        EXPECT_TRUE(boton && Recorrido::seVe(boton));
        if (!boton)
            return nullptr;
        clic(boton);
        PantallaFormulariosPendientes* pantalla = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            pantalla = p->findChild<PantallaFormulariosPendientes*>();
            return pantalla && Recorrido::seVe(pantalla) && !pantalla->cargando();
        })) << "no se abren los formularios pendientes";
        asentar();
        return pantalla;
    }

    // Con la rueda sobre la vista del desplazable, como una persona, hasta que `w` se vea entero en ella.
    void hastaVer(QScrollArea* desplazable, QWidget* w)
    {
        QWidget* vista = desplazable->viewport();
        const auto entero = [&] {
            return Recorrido::seVe(w) &&
                   vista->rect().contains(QRect(w->mapTo(vista, QPoint(0, 0)), w->size()));
        };
        for (int i = 0; i < 40 && !entero(); ++i) {
            const QPoint en = vista->mapTo(vista->window(), vista->rect().center());
            moverA(vista->window(), en);
            const QPointF local = vista->mapFrom(vista->window(), QPointF(en));
            QWheelEvent e(local, vista->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(vista, &e);
            avanzar(96ms);
        }
        asentar();
        ASSERT_TRUE(entero()) << w->objectName().toStdString();
    }

    // La tarjeta de ese nombre que se ve (la de la página de antes puede seguir un momento, oculta, hasta que
    // se borra).
    QWidget* tarjetaQueSeVe(PantallaFormulariosPendientes* pantalla, const QString& nombre)
    {
        for (auto* w : pantalla->findChildren<QWidget*>(nombre))
            if (Recorrido::seVe(w))
                return w;
        return nullptr;
    }

    // Pulsa la pestaña: el cuerpo se funde de una a otra. A medio fundido, lo que se ve en el cuerpo es una
    // mezcla de lo de antes y lo de después (fuera de las tarjetas que entran, que se mueven): nada de lo que
    // queda detrás de la pantalla se ve a través. Al acabar no queda fundido ni efecto en el cuerpo.
    // `aMedias` mira lo que entra a la vez (justo tras la foto de en medio, sin esperar).
    void cambiarDePestana(PantallaFormulariosPendientes* pantalla, const QString& nombre,
                          const std::function<void()>& aMedias = {})
    {
        auto* cuerpo = pantalla->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(cuerpo);
        const QRect zona(cuerpo->mapTo(ventana(), QPoint()), cuerpo->size());
        const QImage antes = pintadoNuevo().copy(zona);
        clic(pantalla->findChild<QWidget*>(nombre));
        const std::optional<double> fundido = pantalla->fundidoCuerpo();
        ASSERT_TRUE(fundido) << "el cambio de pestaña no funde el cuerpo";
        EXPECT_GT(*fundido, 0.0);
        EXPECT_LT(*fundido, 1.0);
        EXPECT_FALSE(cuerpo->graphicsEffect()) << "lo nuevo se pinta entero bajo la foto de lo viejo";
        const QImage medio = pintadoNuevo().copy(zona);
        QRegion moviendose;
        for (QWidget* w : pantalla->findChildren<QWidget*>())
            if ((w->objectName().startsWith(u"recibido_"_s) || w->objectName().startsWith(u"enviado_"_s)) &&
                Recorrido::seVe(w))
                moviendose +=
                    QRect(w->mapTo(cuerpo, QPoint()), w->size()).adjusted(-4, -4, 4, w->height() / 4 + 4);
        if (aMedias)
            aMedias();
        ASSERT_TRUE(esperarQue([&] { return !pantalla->animando(); }));
        EXPECT_FALSE(pantalla->fundidoCuerpo());
        EXPECT_FALSE(cuerpo->graphicsEffect());
        const QImage despues = pintadoNuevo().copy(zona);
        ASSERT_EQ(antes.size(), medio.size());
        ASSERT_EQ(despues.size(), medio.size());
        // Una mezcla es exacta salvo el redondeo: lo que queda fuera por más de eso viene de otra parte.
        constexpr int margen = 4;
        const auto fueraDe = [](int v, int u, int w) {
            return v < std::min(u, w) - margen || v > std::max(u, w) + margen;
        };
        qint64 mirados = 0, fuera = 0;
        for (int y = 0; y < medio.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(antes.constScanLine(y));
            const auto* m = reinterpret_cast<const QRgb*>(medio.constScanLine(y));
            const auto* d = reinterpret_cast<const QRgb*>(despues.constScanLine(y));
            for (int x = 0; x < medio.width(); ++x) {
                // El borde izquierdo, con la sombra de la capa, que cada página deja ver o tapa a su manera.
                if (x < 24 || moviendose.contains(QPoint(x, y)))
                    continue;
                ++mirados;
                if (fueraDe(qRed(m[x]), qRed(a[x]), qRed(d[x])) ||
                    fueraDe(qGreen(m[x]), qGreen(a[x]), qGreen(d[x])) ||
                    fueraDe(qBlue(m[x]), qBlue(a[x]), qBlue(d[x])))
                    ++fuera;
            }
        }
        EXPECT_LT(fuera, mirados / 2000)
            << fuera << " de " << mirados << " píxeles a medio fundido no son mezcla de antes y después";
    }

    // La tarjeta está entrando (a medias, con su efecto); devuelve la tarjeta.
    QWidget* entrando(PantallaFormulariosPendientes* pantalla, const QString& id, const QString& nombre)
    {
        const double entrada = pantalla->entradaTarjeta(id);
        EXPECT_GT(entrada, 0.0);
        EXPECT_LT(entrada, 1.0) << "la tarjeta ya estaba entera";
        QWidget* tarjeta = tarjetaQueSeVe(pantalla, nombre);
        EXPECT_TRUE(tarjeta && tarjeta->graphicsEffect());
        return tarjeta;
    }
    // Cuando acaba de entrar, está en su sitio y sin efecto (la misma tarjeta: nada la rehízo a medias).
    void entrada(PantallaFormulariosPendientes* pantalla, const QString& id, const QPointer<QWidget>& tarjeta)
    {
        ASSERT_TRUE(esperarQue([&] { return pantalla->entradaTarjeta(id) == 1.0 && !pantalla->animando(); }));
        ASSERT_TRUE(tarjeta) << "la tarjeta se rehízo mientras entraba";
        EXPECT_FALSE(tarjeta->graphicsEffect()) << "la tarjeta entrada sigue con su efecto";
    }

    // Una firma a pulso sobre el panel, guardada.
    void firmar(CampoFirma* pad)
    {
        QWindow* v = pad->window()->windowHandle();
        const QRect r = pad->capa()->rect();
        const QPoint a = pad->capa()->mapTo(pad->window(), QPoint(r.width() / 5, r.height() / 2));
        QTest::mouseMove(v, a);
        avanzar(32ms);
        QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 16; ++i) {
            QTest::mouseMove(v, a + QPoint(i * r.width() / 30, (i % 4 < 2 ? -1 : 1) * r.height() / 6));
            avanzar(16ms);
        }
        QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, a + QPoint(16 * r.width() / 30, 0));
        avanzar(32ms);
        clic(pad->botonGuardar());
        asentar();
    }

    // El administrador envía "Garantías" al técnico; devuelve el id de la fila.
    std::string enviarAlTecnico(const QString& modelo)
    {
        iniciarSesion(Recorrido::administrador());
        ServicioTecnicoScreen* p = pestana();
        EXPECT_TRUE(p && p->dosPaneles());
        if (!p)
            return {};
        clic(p->panel()->cajaBusqueda());
        tecla(Qt::Key_A, Qt::ControlModifier);
        teclear(u"GARANT"_s);
        EXPECT_TRUE(esperarQue([&] { return p->panel()->tiles().size() == 1; }));
        asentar();
        clic(p->panel()->tiles().front());
        FormularioDinamico* f = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            f = p->findChild<FormularioDinamico*>();
            return f && f->formulario().id == u"garantias"_s && !f->cargandoCandidatos() &&
                   !f->candidatos().isEmpty();
        }));
        if (!f)
            return {};
        asentar();
        clic(f->campo(u"e_modelo"_s)->findChild<QWidget*>(u"entrada"_s));
        teclear(modelo);
        auto* lista = qobject_cast<QComboBox*>(f->campo(u"e_averia"_s)->findChild<QWidget*>(u"entrada"_s));
        EXPECT_TRUE(lista);
        if (!lista)
            return {};
        clic(lista);
        avanzar(300ms);
        tecla(Qt::Key_Down);
        tecla(Qt::Key_Return);
        EXPECT_TRUE(esperarQue([&] { return f->opcion(u"e_averia"_s).has_value(); }));
        clic(f->selectorReceptor()->cajaBusqueda());
        teclear(u"TECNICO"_s);
        asentar();
        const QStringList filas = f->selectorReceptor()->filas();
        EXPECT_EQ(filas.size(), 1);
        if (filas.size() != 1)
            return {};
        clic(f->selectorReceptor()->findChild<QWidget*>(u"candidato_"_s + filas.first()));
        asentar();
        auto* desplazable = p->findChild<QScrollArea*>(u"desplazableFormulario"_s);
        EXPECT_TRUE(desplazable);
        if (!desplazable)
            return {};
        hastaVer(desplazable, f->botonEnviar());
        clic(f->botonEnviar());
        std::vector<std::vector<std::string>> r;
        EXPECT_TRUE(esperarQue([&] {
            r = BaseDatosPrueba::instancia().consultar(
                "SELECT id, estado_envio FROM public.formularios_respuestas WHERE formulario_id = "
                "'garantias'");
            return !f->enviando() && r.size() == 1 && r[0][1] == "pendiente_receptor";
        })) << "la fila no llega al receptor";
        asentar();
        salir();
        return r.empty() ? std::string() : r[0][0];
    }

    // El técnico abre el recibido, aprueba la garantía, firma y lo completa.
    void completarComoTecnico(const std::string& id, const QString& modelo, bool capturar)
    {
        iniciarSesion(Recorrido::tecnico());
        ServicioTecnicoScreen* p = pestana();
        ASSERT_TRUE(p);
        PantallaFormulariosPendientes* pantalla = abrirPendientes(p);
        ASSERT_TRUE(pantalla);
        QWidget* tarjeta = nullptr;
        ASSERT_TRUE(esperarQue([&] {
            tarjeta = pantalla->findChild<QWidget*>(u"recibido_"_s + QString::fromStdString(id));
            return tarjeta && Recorrido::seVe(tarjeta);
        })) << "el recibido no está en la lista";
        asentar();
        EXPECT_TRUE(conTexto(u"Enviado por"_s, tarjeta));
        EXPECT_TRUE(conTexto(u"2 campos a rellenar  →"_s, tarjeta));
        if (capturar) {
            // A "Enviados" y de vuelta: cada cambio funde el cuerpo, y el recibido vuelve a entrar.
            ASSERT_NO_FATAL_FAILURE(cambiarDePestana(pantalla, u"pestanaEnviados"_s));
            const QString nombre = u"recibido_"_s + QString::fromStdString(id);
            QPointer<QWidget> entra;
            ASSERT_NO_FATAL_FAILURE(cambiarDePestana(pantalla, u"pestanaRecibidos"_s, [&] {
                entra = entrando(pantalla, QString::fromStdString(id), nombre);
                captura(u"recibidos_entrando"_s);
            }));
            ASSERT_NO_FATAL_FAILURE(entrada(pantalla, QString::fromStdString(id), entra));
            tarjeta = tarjetaQueSeVe(pantalla, nombre);
            ASSERT_TRUE(tarjeta);
            comprobarFotograma(u"recibidos"_s);
            captura(u"recibidos"_s);
        }
        clic(tarjeta);
        FormularioReceptor* f = nullptr;
        ASSERT_TRUE(esperarQue([&] { return (f = pantalla->formularioReceptor()) && Recorrido::seVe(f); }));
        asentar();
        auto* lectura = f->campo(u"e_modelo"_s)->findChild<QLineEdit*>(u"lectura"_s);
        ASSERT_TRUE(lectura);
        EXPECT_EQ(lectura->text(), modelo);
        EXPECT_FALSE(lectura->isEnabled());
        if (capturar) {
            comprobarFotograma(u"receptor"_s);
            captura(u"receptor"_s);
        }
        auto* desplazable = f->findChild<QScrollArea*>();
        ASSERT_TRUE(desplazable);
        QWidget* panelInterruptor =
            f->campo(u"e_aprobada"_s)->findChild<InterruptorFormulario*>(u"interruptor"_s)->parentWidget();
        ASSERT_NO_FATAL_FAILURE(hastaVer(desplazable, panelInterruptor));
        clic(panelInterruptor);
        EXPECT_TRUE(f->valores().interruptores.value(u"e_aprobada"_s));
        auto* pad = f->campo(u"e_firma_receptor"_s)->findChild<CampoFirma*>(u"padFirma"_s);
        ASSERT_TRUE(pad);
        ASSERT_NO_FATAL_FAILURE(hastaVer(desplazable, pad));
        firmar(pad);
        EXPECT_FALSE(f->valores().firmas.value(u"e_firma_receptor"_s).isEmpty());
        if (capturar)
            captura(u"firmado"_s);
        QPointer<FormularioReceptor> vivo(f);
        ASSERT_NO_FATAL_FAILURE(hastaVer(desplazable, f->botonEnviar()));
        clic(f->botonEnviar());
        ASSERT_TRUE(esperarQue([&] { return !vivo && !pantalla->abierto() && !pantalla->cargando(); }))
            << "el formulario del receptor no se cierra";
        asentar();
    }

    // El botón "Mostrar hechos" de la página que se ve; `alPulsar` mira lo que se mueve justo después.
    void mostrarHechos(PantallaFormulariosPendientes* pantalla, const std::function<void()>& alPulsar = {})
    {
        QWidget* boton = nullptr;
        for (auto* b : pantalla->findChildren<QAbstractButton*>(u"alternarHechos"_s))
            if (Recorrido::seVe(b))
                boton = b;
        ASSERT_TRUE(boton) << "no se ve \"Mostrar hechos\"";
        EXPECT_TRUE(Recorrido::textoDe(boton).endsWith(u"Mostrar hechos"_s))
            << Recorrido::textoDe(boton).toStdString();
        clic(boton);
        ASSERT_TRUE(pantalla->mostrarHechos());
        if (alPulsar)
            alPulsar();
        asentar();
    }

    QList<QUrl> abiertos;
};

TEST_F(FormulariosPendientes, DosPartesDeIdaYVueltaConSuPdf)
{
    const QString modelo = u"Split Daikin Ñ-2"_s;
    const std::string id = enviarAlTecnico(modelo);
    ASSERT_FALSE(id.empty());
    ASSERT_NO_FATAL_FAILURE(completarComoTecnico(id, modelo, true));
    EXPECT_TRUE(conTexto(u"¡Formulario completado con éxito!"_s));
    auto fila = BaseDatosPrueba::instancia().consultar(
        "SELECT estado_envio, coalesce(pdf_path, '') FROM public.formularios_respuestas WHERE id = $1", {id});
    ASSERT_EQ(fila.size(), 1u);
    EXPECT_EQ(fila[0][0], "completado");
    EXPECT_EQ(fila[0][1], "garantias/" + id + ".pdf");
    // Los mensajes se van solos; el fotograma, con la lista quieta.
    avanzar(5000ms);
    asentar();
    salir();

    iniciarSesion(Recorrido::administrador());
    ServicioTecnicoScreen* p = pestana();
    ASSERT_TRUE(p);
    PantallaFormulariosPendientes* pantalla = abrirPendientes(p);
    ASSERT_TRUE(pantalla);
    ASSERT_NO_FATAL_FAILURE(cambiarDePestana(pantalla, u"pestanaEnviados"_s));
    EXPECT_TRUE(conTexto(u"¡Todo al día!"_s)) << "sin \"Mostrar hechos\" lo completado no se ve";
    // Lo completado aparece entrando; la misma página, sin fundido.
    ASSERT_NO_FATAL_FAILURE(mostrarHechos(pantalla, [&] {
        EXPECT_FALSE(pantalla->fundidoCuerpo());
        const QPointer<QWidget> entra =
            entrando(pantalla, QString::fromStdString(id), u"enviado_"_s + QString::fromStdString(id));
        entrada(pantalla, QString::fromStdString(id), entra);
    }));
    QWidget* tarjeta = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        tarjeta = pantalla->findChild<QWidget*>(u"enviado_"_s + QString::fromStdString(id));
        return tarjeta && Recorrido::seVe(tarjeta);
    }));
    asentar();
    EXPECT_TRUE(conTexto(u"Completado"_s, tarjeta));
    comprobarFotograma(u"enviados"_s);
    captura(u"enviados"_s);
    clic(tarjeta->findChild<QPushButton*>(u"verPdf"_s));
    VisorPDFScreen* visor = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        visor = llamado<VisorPDFScreen>(u"visorPdf"_s);
        return visor && Recorrido::seVe(visor) && visor->paginas() >= 1;
    })) << "el PDF no se abre";
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_TRUE(abiertos[0].isLocalFile()) << "se abre la copia de la caché, no la URL firmada";
    EXPECT_TRUE(abiertos[0].toLocalFile().startsWith(PantallaFormulariosPendientes::carpetaPdf()));
    ASSERT_TRUE(esperarQue([&] { return visor->columna()->pendientes() == 0; }));
    avanzar(300ms);
    asentar();
    captura(u"pdf"_s);
}

// El procesado del devstack falla al completar: la fila queda en error con la parte del receptor guardada, y
// el emisor la ve en "Enviados" con "Reintentar envío"; con el procesado de vuelta, el reintento la completa.
TEST_F(FormulariosPendientes, ErrorTrasCompletarYReintentoDelEmisor)
{
    const QString modelo = u"Cassette Mitsubishi"_s;
    const std::string id = enviarAlTecnico(modelo);
    ASSERT_FALSE(id.empty());
    auto& bd = BaseDatosPrueba::instancia();
    bd.ejecutar("INSERT INTO devstack.fallos_funciones VALUES ('procesar-formulario')");
    ASSERT_NO_FATAL_FAILURE(completarComoTecnico(id, modelo, false));
    EXPECT_TRUE(
        conTexto(u"Tu parte se guardó, pero no se pudo completar el envío. El emisor podrá reintentarlo."_s));
    auto fila = bd.consultar("SELECT estado_envio, respuestas_receptor::text <> '{}' FROM "
                             "public.formularios_respuestas WHERE id = $1",
                             {id});
    ASSERT_EQ(fila.size(), 1u);
    EXPECT_EQ(fila[0][0], "error");
    EXPECT_EQ(fila[0][1], "t");
    avanzar(5000ms);
    asentar();
    salir();
    bd.ejecutar("DELETE FROM devstack.fallos_funciones");

    iniciarSesion(Recorrido::administrador());
    ServicioTecnicoScreen* p = pestana();
    ASSERT_TRUE(p);
    PantallaFormulariosPendientes* pantalla = abrirPendientes(p);
    ASSERT_TRUE(pantalla);
    clic(pantalla->findChild<QWidget*>(u"pestanaEnviados"_s));
    asentar();
    QWidget* tarjeta = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        tarjeta = pantalla->findChild<QWidget*>(u"enviado_"_s + QString::fromStdString(id));
        return tarjeta && Recorrido::seVe(tarjeta);
    }));
    asentar();
    EXPECT_TRUE(conTexto(u"Error"_s, tarjeta));
    comprobarFotograma(u"conError"_s);
    captura(u"conError"_s);
    clic(tarjeta->findChild<QPushButton*>(u"reintentar"_s));
    ASSERT_TRUE(esperarQue([&] {
        return pantalla->reintentando().isEmpty() &&
               bd.consultar("SELECT estado_envio FROM public.formularios_respuestas WHERE id = $1",
                            {id})[0][0] == "completado";
    })) << "el reintento no completa la fila";
    EXPECT_TRUE(conTexto(u"Formulario reenviado correctamente."_s));
    avanzar(5000ms);
    asentar();
    ASSERT_NO_FATAL_FAILURE(mostrarHechos(pantalla));
    asentar();
    comprobarFotograma(u"reintentado"_s);
    captura(u"reintentado"_s);
}

} // namespace FormulariosPendientesRecorridoTest
