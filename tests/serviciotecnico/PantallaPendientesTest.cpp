// La pantalla de recibidos y enviados sin pantalla real, contra el servidor local: los estados de las dos
// pestañas (carga, vacías, listas, "Mostrar hechos"), la selección (pulsación larga, "Todos", cambio de
// pestaña) con el borrado que el receptor no puede hacer y el emisor sí, el botón de reintento ocupado
// mientras corre, el formulario del receptor con lo del emisor bloqueado y solo sus campos editables, y la
// entrada de las tarjetas con el fundido del cuerpo (en seguida con «Reducir movimiento»).

#include "ApoyoBackend.h"
#include "RelojFalso.h"

#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Recividos-Enviados/FormularioReceptor.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Recividos-Enviados/PantallaFormulariosPendientes.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/StFormSection.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using json = nlohmann::ordered_json;

namespace PantallaPendientesPrueba {

// «Reducir movimiento» puesto mientras vive (y quitado aunque la prueba acabe antes).
struct SinMovimiento
{
    SinMovimiento() { Movimiento::instancia().forzar(true); }
    ~SinMovimiento() { Movimiento::instancia().forzar(std::nullopt); }
    SinMovimiento(const SinMovimiento&) = delete;
    SinMovimiento& operator=(const SinMovimiento&) = delete;
};

class PantallaPendientes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        bd.ejecutar("TRUNCATE public.formularios_respuestas, public.formularios_builder CASCADE");
        bd.ejecutar("DELETE FROM devstack.fallos_funciones");
        auto& servidor = ServidorBackendPrueba::instancia();
        servidor.crearUsuario("emisor.pp@velmora.test", "Secreto-Pp1", "usuario", "Elena Emisora");
        servidor.crearUsuario("receptor.pp@velmora.test", "Secreto-Pp2", "usuario", "Rubén Receptor");
        emisor = conSesion(u"emisor.pp@velmora.test"_s, u"Secreto-Pp1"_s);
        receptor = conSesion(u"receptor.pp@velmora.test"_s, u"Secreto-Pp2"_s);
        idEmisor = emisor->auth()->sesionActual()->usuarioId().toStdString();
        idReceptor = receptor->auth()->sesionActual()->usuarioId().toStdString();
        const json estructura = {
            {"secciones",
             json::array(
                 {json{{"id", "s1"},
                       {"titulo", "Revisión"},
                       {"elementos",
                        json::array({json{{"id", "equipo"}, {"tipo", "texto"}, {"etiqueta", "Equipo"}},
                                     json{{"id", "conforme"},
                                          {"tipo", "texto"},
                                          {"etiqueta", "Conformidad"},
                                          {"obligatorio", true},
                                          {"rellena_por", "receptor"}}})}},
                  json{{"id", "s2"},
                       {"titulo", "Avisos del emisor"},
                       {"elementos", json::array({json{{"id", "aviso"},
                                                       {"tipo", "bloqueInformativo"},
                                                       {"etiqueta", "Equipo con gas inflamable"}}})}},
                  json{{"id", "s3"},
                       {"titulo", "Solo del receptor"},
                       {"elementos", json::array({json{{"id", "nota"},
                                                       {"tipo", "bloqueInformativo"},
                                                       {"etiqueta", "Nota"},
                                                       {"rellena_por", "receptor"}}})}}})}};
        bd.consultar("INSERT INTO public.formularios_builder (id, nombre, flujo_colaborativo, estructura) "
                     "VALUES ('f-pp', 'Revisión de caldera', true, $1::jsonb) RETURNING id",
                     {estructura.dump()});
    }
    void TearDown() override
    {
        ventana.reset();
        QCoreApplication::processEvents();
    }

    static std::unique_ptr<ClienteBackend> conSesion(const QString& email, const QString& clave)
    {
        auto c = ApoyoBackend::nuevoCliente();
        EXPECT_TRUE(ApoyoBackend::esperar(c->auth()->iniciarSesionConContrasena(email, clave)).ok());
        return c;
    }

    // Una fila del emisor con ese estado; `delReceptor`, las respuestas que ya guardó el receptor.
    std::string fila(const std::string& estado, const json& delReceptor = json::object(),
                     bool conReceptor = true)
    {
        const json respuestas = {
            {"equipo", {{"campo_id", "equipo"}, {"tipo", "texto"}, {"valor", "Caldera Ñ-3"}}}};
        return BaseDatosPrueba::instancia().consultar(
            "INSERT INTO public.formularios_respuestas (formulario_id, formulario_nombre, created_by, "
            "receptor_id, "
            "estado_envio, respuestas, respuestas_receptor) VALUES ('f-pp', 'Revisión de caldera', $1, "
            "nullif($2, '')::uuid, $3, $4::jsonb, $5::jsonb) RETURNING id",
            {idEmisor, conReceptor ? idReceptor : std::string(), estado, respuestas.dump(),
             delReceptor.dump()})[0][0];
    }

    PantallaFormulariosPendientes* montar(ClienteBackend* cliente)
    {
        ventana = std::make_unique<Navegador>();
        ventana->resize(1100, 800);
        auto* pantalla = new PantallaFormulariosPendientes(new FormulariosPendientesRepositorio(cliente),
                                                           [this] { ++actualizados; });
        ventana->empujar(pantalla, Transicion::ninguna());
        ventana->show();
        EXPECT_TRUE(pantalla->cargando());
        EXPECT_TRUE(pantalla->findChild<QWidget*>(u"cargandoFormularios"_s));
        EXPECT_TRUE(esperarQue([&] { return !pantalla->cargando(); }));
        return pantalla;
    }

    template <typename W = QWidget> static W* hijo(QWidget* p, const QString& nombre)
    {
        for (W* w : p->findChildren<W*>(nombre))
            if (w->isVisibleTo(p))
                return w;
        return nullptr;
    }
    static QString texto(QWidget* p, const QString& nombre)
    {
        auto* l = hijo<QLabel>(p, nombre);
        return l ? l->text() : u"(sin "_s + nombre + u')';
    }
    static void pulsacionLarga(QWidget* tarjeta)
    {
        ASSERT_TRUE(tarjeta);
        QContextMenuEvent e(QContextMenuEvent::Mouse, tarjeta->rect().center(),
                            tarjeta->mapToGlobal(tarjeta->rect().center()));
        QCoreApplication::sendEvent(tarjeta, &e);
    }
    QStringList mensajes() const
    {
        QStringList r;
        for (QWidget* w : ventana->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 2)
                    r << l->text();
        return r;
    }
    QWidget* dialogo() const
    {
        Ruta* r = ventana->rutaSuperior();
        return r && r->esModal() ? r->pagina() : nullptr;
    }

    std::unique_ptr<ClienteBackend> emisor, receptor;
    std::string idEmisor, idReceptor;
    std::unique_ptr<Navegador> ventana;
    int actualizados = 0;
};

} // namespace PantallaPendientesPrueba

using namespace PantallaPendientesPrueba;

// Vacías las dos pestañas, cada una con su texto; con filas, las tarjetas; en "Enviados", sin "Mostrar
// hechos" solo lo que no está completado, y con todo completado "¡Todo al día!" sin perder el botón.
TEST_F(PantallaPendientes, EstadosDeLasDosPestanas)
{
    auto* vacia = montar(receptor.get());
    EXPECT_EQ(texto(vacia, u"tituloVacio"_s), u"Sin formularios pendientes"_s);
    vacia->setPestana(1);
    EXPECT_EQ(texto(vacia, u"tituloVacio"_s), u"Aún no has enviado formularios"_s);

    const std::string espera = fila("pendiente_receptor");
    const std::string hecho = fila("completado");
    auto* p = montar(receptor.get());
    ASSERT_EQ(p->pendientes().size(), 1);
    auto* tarjeta = hijo(p, u"recibido_"_s + QString::fromStdString(espera));
    ASSERT_TRUE(tarjeta);
    EXPECT_EQ(texto(tarjeta, u"emisor"_s), u"Elena Emisora"_s);
    EXPECT_EQ(texto(tarjeta, u"camposARellenar"_s), u"2 campos a rellenar  →"_s);

    auto* e = montar(emisor.get());
    EXPECT_EQ(texto(e, u"tituloVacio"_s), u"Sin formularios pendientes"_s);
    QTest::mouseClick(hijo<QAbstractButton>(e, u"pestanaEnviados"_s), Qt::LeftButton);
    EXPECT_EQ(texto(e, u"tituloEnviados"_s), u"Pendientes de receptor (1)"_s);
    EXPECT_TRUE(hijo(e, u"enviado_"_s + QString::fromStdString(espera)));
    EXPECT_FALSE(hijo(e, u"enviado_"_s + QString::fromStdString(hecho)));
    QTest::mouseClick(hijo<QAbstractButton>(e, u"alternarHechos"_s), Qt::LeftButton);
    EXPECT_EQ(texto(e, u"tituloEnviados"_s), u"Todos los enviados (2)"_s);
    auto* completado = hijo(e, u"enviado_"_s + QString::fromStdString(hecho));
    ASSERT_TRUE(completado);
    EXPECT_EQ(texto(completado, u"insignia"_s), u"Completado"_s);
    // Sin PDF todavía: el aviso ámbar y ningún diálogo.
    ASSERT_TRUE(hijo<QPushButton>(completado, u"verPdf"_s));
    QTest::mouseClick(hijo<QPushButton>(completado, u"verPdf"_s), Qt::LeftButton);
    EXPECT_FALSE(dialogo());
    EXPECT_TRUE(mensajes().contains(u"El PDF aún se está procesando o no se ha adjuntado."_s));
    EXPECT_EQ(hijo<QAbstractButton>(e, u"alternarHechos"_s)->text().mid(3), u"Ocultar hechos"_s);

    BaseDatosPrueba::instancia().consultar(
        "UPDATE public.formularios_respuestas SET estado_envio = 'enviado' WHERE id = $1 RETURNING id",
        {espera});
    e->setMostrarHechos(false);
    ApoyoBackend::esperar(e->_cargar());
    EXPECT_EQ(texto(e, u"tituloVacio"_s), u"¡Todo al día!"_s);
    EXPECT_EQ(texto(e, u"textoVacio"_s), u"No tienes formularios en espera de respuesta."_s);
    EXPECT_TRUE(hijo<QAbstractButton>(e, u"alternarHechos"_s));
}

// La pulsación larga entra en selección con esa tarjeta; "Todos" elige las visibles y, repetido, sale;
// cambiar de pestaña la deja. En "Recibidos" borrar se niega con su mensaje y la fila sigue; en "Enviados" se
// confirma y se borra.
TEST_F(PantallaPendientes, SeleccionYBorrado)
{
    const std::string a = fila("pendiente_receptor");
    const std::string b = fila("pendiente_receptor");
    auto* r = montar(receptor.get());
    ASSERT_EQ(r->pendientes().size(), 2);
    pulsacionLarga(hijo(r, u"recibido_"_s + QString::fromStdString(a)));
    EXPECT_TRUE(r->modoSeleccion());
    EXPECT_EQ(texto(r, u"cuentaSeleccion"_s), u"1 seleccionado"_s);
    QTest::mouseClick(hijo<QAbstractButton>(r, u"seleccionarTodos"_s), Qt::LeftButton);
    EXPECT_EQ(texto(r, u"cuentaSeleccion"_s), u"2 seleccionados"_s);
    QTest::mouseClick(hijo<QAbstractButton>(r, u"seleccionarTodos"_s), Qt::LeftButton);
    EXPECT_FALSE(r->modoSeleccion());
    EXPECT_FALSE(hijo(r, u"barraSeleccion"_s));

    pulsacionLarga(hijo(r, u"recibido_"_s + QString::fromStdString(b)));
    QTest::mouseClick(hijo<QAbstractButton>(r, u"eliminarSeleccion"_s), Qt::LeftButton);
    EXPECT_FALSE(dialogo());
    EXPECT_TRUE(mensajes().contains(u"Solo quien envió un formulario puede eliminarlo."_s))
        << mensajes().join(u'|').toStdString();
    EXPECT_EQ(
        BaseDatosPrueba::instancia().consultar("SELECT count(*) FROM public.formularios_respuestas")[0][0],
        "2");
    r->setPestana(1);
    EXPECT_FALSE(r->modoSeleccion());
    EXPECT_TRUE(r->seleccionados().isEmpty());

    auto* e = montar(emisor.get());
    e->setPestana(1);
    pulsacionLarga(hijo(e, u"enviado_"_s + QString::fromStdString(a)));
    QTest::mouseClick(hijo<QAbstractButton>(e, u"eliminarSeleccion"_s), Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return dialogo() != nullptr; }));
    auto* aceptar = dialogo()->findChild<QAbstractButton*>(u"aceptarConfirmar"_s);
    ASSERT_TRUE(aceptar);
    EXPECT_EQ(aceptar->text(), u"Eliminar"_s);
    QTest::mouseClick(aceptar, Qt::LeftButton);
    ASSERT_TRUE(esperarQue([&] { return e->enviados().size() == 1 && !e->cargando(); }));
    EXPECT_EQ(e->enviados()[0].id, QString::fromStdString(b));
    EXPECT_TRUE(mensajes().contains(u"Formulario eliminado correctamente"_s));
    EXPECT_FALSE(e->modoSeleccion());
}

// Mientras corre un reintento su botón dice "Reintentando…" y no responde; al acabar, la fila procesada como
// receptor sale de error y su tarjeta enseña el PDF.
TEST_F(PantallaPendientes, BotonDeReintentoOcupado)
{
    const json delReceptor = {
        {"conforme", {{"campo_id", "conforme"}, {"tipo", "texto"}, {"valor", "Conforme"}}}};
    const std::string id = fila("error", delReceptor);
    const std::string sinNada =
        BaseDatosPrueba::instancia().consultar("INSERT INTO public.formularios_respuestas (formulario_id, "
                                               "formulario_nombre, created_by, estado_envio) "
                                               "VALUES ('f-pp', 'Sin adjuntos', $1, 'error') RETURNING id",
                                               {idEmisor})[0][0];
    auto* e = montar(emisor.get());
    e->setPestana(1);
    auto* tarjeta = hijo(e, u"enviado_"_s + QString::fromStdString(id));
    ASSERT_TRUE(tarjeta);
    EXPECT_EQ(texto(tarjeta, u"insignia"_s), u"Error"_s);
    EXPECT_TRUE(hijo(hijo(e, u"enviado_"_s + QString::fromStdString(sinNada)), u"notaAdjuntos"_s));
    auto* boton = hijo<QPushButton>(tarjeta, u"reintentar"_s);
    ASSERT_TRUE(boton);
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_TRUE(e->reintentando().contains(QString::fromStdString(id)));
    auto* ocupado = hijo<QPushButton>(hijo(e, u"enviado_"_s + QString::fromStdString(id)), u"reintentar"_s);
    ASSERT_TRUE(ocupado);
    EXPECT_EQ(ocupado->text().mid(3), u"Reintentando…"_s);
    EXPECT_FALSE(ocupado->isEnabled());
    ASSERT_TRUE(esperarQue([&] { return e->reintentando().isEmpty(); }));
    ASSERT_TRUE(esperarQue([&] {
        for (const FormularioEnviado& f : e->enviados())
            if (f.id == QString::fromStdString(id))
                return f.completado();
        return false;
    }));
    EXPECT_TRUE(mensajes().contains(u"Formulario reenviado correctamente."_s));
}

// Abierto un recibido: lo del emisor se ve bloqueado con su valor, solo el campo del receptor se edita, y el
// obligatorio vacío impide enviar; la flecha vuelve a las listas sin recargar.
TEST_F(PantallaPendientes, FormularioDelReceptorConSusCampos)
{
    const std::string id = fila("pendiente_receptor");
    auto* p = montar(receptor.get());
    QTest::mouseClick(hijo(p, u"recibido_"_s + QString::fromStdString(id)), Qt::LeftButton);
    ASSERT_TRUE(p->abierto());
    FormularioReceptor* f = p->formularioReceptor();
    ASSERT_TRUE(f);
    QCoreApplication::processEvents();
    // Una sección de bloques del emisor se ve; una solo de bloques del receptor y sin descripción, no.
    QStringList secciones;
    for (auto* s : f->findChildren<StFormSection*>())
        secciones << s->titulo();
    EXPECT_EQ(secciones, (QStringList{u"Revisión"_s, u"Avisos del emisor"_s}));
    QWidget* delEmisor = f->campo(u"equipo"_s);
    ASSERT_TRUE(delEmisor);
    auto* lectura = delEmisor->findChild<QLineEdit*>(u"lectura"_s);
    ASSERT_TRUE(lectura);
    EXPECT_EQ(lectura->text(), u"Caldera Ñ-3"_s);
    EXPECT_FALSE(lectura->isEnabled());
    QWidget* suyo = f->campo(u"conforme"_s);
    ASSERT_TRUE(suyo);
    auto* entrada = suyo->findChild<QLineEdit*>();
    ASSERT_TRUE(entrada);
    EXPECT_TRUE(entrada->isEnabled());
    EXPECT_FALSE(entrada->isReadOnly());

    EXPECT_FALSE(f->validar());
    QTest::mouseClick(f->botonEnviar(), Qt::LeftButton);
    EXPECT_FALSE(f->enviando());
    EXPECT_EQ(BaseDatosPrueba::instancia().consultar(
                  "SELECT estado_envio FROM public.formularios_respuestas WHERE id = $1", {id})[0][0],
              "pendiente_receptor");

    QTest::mouseClick(f->findChild<QAbstractButton*>(u"volverReceptor"_s), Qt::LeftButton);
    EXPECT_FALSE(p->abierto());
    EXPECT_FALSE(p->cargando());
    EXPECT_TRUE(hijo(p, u"recibido_"_s + QString::fromStdString(id)));
    EXPECT_EQ(actualizados, 0);
}

// Una lista bajada sigue donde estaba cuando la página se hace de nuevo: al elegir una tarjeta, al salir de
// la selección o al acabar un reintento (cada cambio rehace las tarjetas).
TEST_F(PantallaPendientes, LaListaBajadaNoVuelveArribaAlRehacerse)
{
    for (int i = 0; i < 12; ++i)
        fila("pendiente_receptor");
    auto* p = montar(receptor.get());
    ASSERT_EQ(p->pendientes().size(), 12);
    const auto area = [&] { return hijo<QScrollArea>(p, u"listaRecibidos"_s); };
    ASSERT_TRUE(area());
    QScrollBar* barra = area()->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 200) << "la lista cabe entera: no hay nada que bajar";
    barra->setValue(barra->maximum());
    const int bajado = barra->value();
    pulsacionLarga(hijo(p, u"recibido_"_s + p->pendientes().last().id));
    ASSERT_TRUE(p->modoSeleccion());
    EXPECT_EQ(area()->verticalScrollBar()->value(), bajado);
    p->salirSeleccion();
    EXPECT_EQ(area()->verticalScrollBar()->value(), bajado);
    // Otra pestaña y de vuelta: la lista llega arriba.
    p->setPestana(1);
    p->setPestana(0);
    EXPECT_EQ(area()->verticalScrollBar()->value(), 0);
}

// El pie de los enviados cambia con un fundido de 200 ms: "Cargar más" pasa a la carga y, cuando llegan las
// filas que faltaban, la carga a nada; al acabar, sin foto ni efecto.
TEST_F(PantallaPendientes, ElPieDeLosEnviadosSeFundeAlCargarMas)
{
    for (int i = 0; i < 31; ++i)
        fila("pendiente_receptor");
    RelojFalso reloj;
    auto* p = montar(emisor.get());
    p->setPestana(1);
    reloj.avanzar(1000ms);
    ASSERT_EQ(p->enviados().size(), 30);
    ASSERT_TRUE(p->hayMasEnviados());
    auto* mas = hijo<QAbstractButton>(p, u"cargarMas"_s);
    ASSERT_TRUE(mas);
    mas->click();
    ASSERT_TRUE(p->cargandoMas());
    QWidget* pie = hijo(p, u"pieEnviados"_s);
    ASSERT_TRUE(pie);
    EXPECT_EQ(pie->property("estadoPie").toString(), u"cargando"_s);
    FundidoCruzado* f = FundidoCruzado::de(pie);
    ASSERT_TRUE(f) << "el pie cambia sin fundido";
    EXPECT_TRUE(pie->graphicsEffect()) << "lo nuevo aparece mientras la foto se va";
    ASSERT_TRUE(esperarQue([&] { return !p->cargandoMas(); }));
    EXPECT_EQ(p->enviados().size(), 31);
    pie = hijo(p, u"pieEnviados"_s);
    ASSERT_TRUE(pie);
    EXPECT_EQ(pie->property("estadoPie").toString(), u"nada"_s);
    reloj.avanzar(220ms);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FundidoCruzado::de(pie));
    EXPECT_FALSE(pie->graphicsEffect());
    ventana.reset();
    QCoreApplication::processEvents();
}

// Las tarjetas entran una tras otra (250 ms la primera y 40 ms más cada posición) mientras el cuerpo pasa de
// la carga a la lista en 300 ms; una tarjeta hecha de nuevo a media entrada sigue donde iba; entradas, sin
// efecto. Cambiar de pestaña funde el cuerpo; con «Reducir movimiento», nada se anima.
TEST_F(PantallaPendientes, EntradaDeLasTarjetasYFundidoDelCuerpo)
{
    for (int i = 0; i < 3; ++i)
        fila("pendiente_receptor");
    RelojFalso reloj;
    auto* p = montar(receptor.get());
    ASSERT_EQ(p->pendientes().size(), 3);
    QStringList ids;
    for (const BorradorPendiente& b : p->pendientes())
        ids << b.id;
    auto* cuerpo = p->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(cuerpo);
    ASSERT_TRUE(p->fundidoCuerpo()) << "la lista llega sin fundido";
    // Lo nuevo se pinta entero bajo la foto de lo que había: el cuerpo no lleva efecto.
    EXPECT_FALSE(cuerpo->graphicsEffect());
    for (const QString& id : ids) {
        EXPECT_EQ(p->entradaTarjeta(id), 0.0) << id.toStdString();
        EXPECT_TRUE(hijo(p, u"recibido_"_s + id)->graphicsEffect());
    }
    // A fotogramas de 16 ms: cada una acaba en el primero tras su tiempo (la primera, a 256 ms).
    reloj.avanzar(256ms);
    EXPECT_EQ(p->entradaTarjeta(ids[0]), 1.0);
    EXPECT_FALSE(hijo(p, u"recibido_"_s + ids[0])->graphicsEffect());
    EXPECT_LT(p->entradaTarjeta(ids[1]), 1.0);
    EXPECT_LT(p->entradaTarjeta(ids[2]), p->entradaTarjeta(ids[1]));
    EXPECT_TRUE(p->fundidoCuerpo());
    // A media entrada, la selección rehace las tarjetas: la tercera sigue donde iba.
    reloj.avanzar(16ms);
    const double tercera = p->entradaTarjeta(ids[2]);
    EXPECT_GT(tercera, 0.5);
    pulsacionLarga(hijo(p, u"recibido_"_s + ids[0]));
    ASSERT_TRUE(p->modoSeleccion());
    EXPECT_NEAR(p->entradaTarjeta(ids[2]), tercera, 0.01);
    EXPECT_EQ(p->entradaTarjeta(ids[0]), 1.0);
    EXPECT_FALSE(hijo(p, u"recibido_"_s + ids[0])->graphicsEffect());
    reloj.avanzar(32ms);
    EXPECT_FALSE(p->fundidoCuerpo());
    EXPECT_FALSE(cuerpo->graphicsEffect());
    EXPECT_EQ(p->entradaTarjeta(ids[1]), 1.0);
    EXPECT_LT(p->entradaTarjeta(ids[2]), 1.0);
    reloj.avanzar(32ms);
    EXPECT_FALSE(p->animando());
    for (const QString& id : ids)
        EXPECT_FALSE(hijo(p, u"recibido_"_s + id)->graphicsEffect()) << id.toStdString();

    // Otra pestaña: el cuerpo se funde; de vuelta, las tarjetas entran de nuevo.
    p->setPestana(1);
    ASSERT_TRUE(p->fundidoCuerpo());
    reloj.avanzar(150ms);
    EXPECT_GT(*p->fundidoCuerpo(), 0.0);
    EXPECT_LT(*p->fundidoCuerpo(), 1.0);
    reloj.avanzar(170ms);
    EXPECT_FALSE(p->fundidoCuerpo());
    p->setPestana(0);
    EXPECT_EQ(p->entradaTarjeta(ids[0]), 0.0);
    reloj.avanzar(600ms);
    EXPECT_FALSE(p->animando());

    // Con «Reducir movimiento», en seguida.
    const SinMovimiento sinMovimiento;
    p->setPestana(1);
    EXPECT_FALSE(p->fundidoCuerpo());
    p->setPestana(0);
    EXPECT_FALSE(p->fundidoCuerpo());
    EXPECT_FALSE(p->animando());
    for (const QString& id : ids) {
        EXPECT_EQ(p->entradaTarjeta(id), 1.0);
        EXPECT_FALSE(hijo(p, u"recibido_"_s + id)->graphicsEffect());
    }
    // Las animaciones de la pantalla van con este reloj: se van antes que él.
    ventana.reset();
    QCoreApplication::processEvents();
}
