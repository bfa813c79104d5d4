// Presencia de los otros editores con varios clientes sobre el tiempo real del servidor local: la
// primera sincronización sin mensajes, el recién llegado, quien sale y vuelve, otra ventana del mismo
// usuario, cinco editores, una presencia por clave, y las iniciales y los textos del distintivo.

#include "Esperar.h"
#include "RepositorioPrueba.h"
#include "ServidorBackendPrueba.h"

#include "Editor/Sesion/PresenciaEdicion.h"
#include "Plataforma/Backend/CanalRealtime.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/RealtimeBackend.h"

#include <QRegularExpression>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace PresenciaEdicionTest {

// Un editor abierto: su cliente, su presencia y los recién llegados que anunció.
struct Editor
{
    // Declared before presencia so that it is destroyed after it: the presence is built on this
    // client's raw pointer and must not outlive it.
    std::unique_ptr<ClienteBackend> cliente;
    std::unique_ptr<PresenciaEdicion> presencia;
    // Filled by the alLlegar callback that abrir installs, which holds a pointer to this list, so
    // an Editor must keep its address for as long as its presence runs.
    QList<EditorPresente> anunciados;
};

} // namespace PresenciaEdicionTest

using namespace PresenciaEdicionTest;

// Every editor of a test is opened through abrir on the same link number, which is what puts them
// all on one presence channel. They stay in _editores until the fixture goes, even after being
// closed, so references returned by abrir hold for the whole test.
class PresenciaEditores : public testing::Test
{
protected:
    void SetUp() override
    {
        // Static because the test framework builds a new fixture object for each test. The first
        // test gets suffix 1 and link 9001, the second suffix 2 and link 9002, so users and
        // channels do not mix on the shared server.
        static int n = 0;
        _sufijo = std::to_string(++n);
        _enlace = 9000 + n;
    }

    std::string usuario(const std::string& nombre, const std::string& visible)
    {
        // The suffix lets several tests create the same short name. The returned mail is the
        // account handle for abrir; passing it twice opens two windows of one user.
        const auto email = nombre + _sufijo + "@velmora.test";
        ServidorBackendPrueba::instancia().crearUsuario(email, "Secreto-1", "admin", visible);
        return email;
    }

    // Abre un editor más con la cuenta de ese correo y espera a su primera sincronización.
    Editor& abrir(const std::string& email)
    {
        auto e = std::make_unique<Editor>();
        e->cliente = RepositorioPrueba::clienteCon(email);
        e->presencia.reset(esperar(PresenciaEdicion::conSupabase(e->cliente.get(), _enlace)));
        EXPECT_TRUE(e->presencia);
        // The callback captures the list's address, not the local e, which is emptied when it is
        // moved into _editores below. The Editor itself lives on the heap and does not move.
        auto* anunciados = &e->anunciados;
        // Installed before iniciar so that no arrival can go by unrecorded.
        e->presencia->alLlegar = [anunciados](const EditorPresente& p) { anunciados->append(p); };
        e->presencia->iniciar();
        auto* p = e->presencia.get();
        // Waiting here fixes the order between editors: whoever is opened next arrives after this
        // one's first synchronization, and so counts as a newcomer to it.
        EXPECT_TRUE(esperarQue([p] { return p->sincronizada(); }));
        // Growing the vector moves only the owning pointers, so references returned by earlier
        // calls remain valid.
        _editores.push_back(std::move(e));
        return *_editores.back();
    }

    // Espera a que todos los editores abiertos vean a los demás.
    bool todosSeVen()
    {
        // The open editors are counted again on every check. With three in the list and one
        // closed, two are open and each must see exactly one other, so this waits for departures
        // as well as arrivals. Only the sizes are compared, not who is in the lists.
        return esperarQue([this] {
            qsizetype abiertos = 0;
            for (const auto& e : _editores)
                abiertos += e->presencia->cerrada() ? 0 : 1;
            for (const auto& e : _editores)
                if (!e->presencia->cerrada() && e->presencia->otros().size() != abiertos - 1)
                    return false;
            return true;
        });
    }

    std::string _sufijo;
    qint64 _enlace = 0;
    std::vector<std::unique_ptr<Editor>> _editores;
};

TEST_F(PresenciaEditores, LaPrimeraSincronizacionNoAnunciaYElQueLlegaDespuesSi)
{
    auto& ana = abrir(usuario("ana", "Ana Pérez"));
    // The surrounding blanks are deliberate: the name that reaches Ana has to come out trimmed.
    auto& luis = abrir(usuario("luis", "  Luis  "));
    ASSERT_TRUE(todosSeVen());
    EXPECT_TRUE(luis.anunciados.isEmpty()) << "Ana ya estaba: no es una recién llegada";
    // Ana had already synchronized when Luis opened, so his arrival is news to her, while she was
    // part of his first synchronization.
    ASSERT_EQ(ana.anunciados.size(), 1);
    EXPECT_EQ(ana.anunciados[0].nombre, u"Luis"_s);
    EXPECT_FALSE(ana.anunciados[0].mismoUsuario);
    EXPECT_EQ(PresenciaEdicion::mensajeLlegada(ana.anunciados[0]),
              u"Luis acaba de abrir este diagrama para editarlo. Si publicáis los dos, lo último publicado "
              u"sustituye a lo anterior."_s);
    ASSERT_EQ(luis.presencia->otros().size(), 1);
    EXPECT_EQ(luis.presencia->otros()[0].nombre, u"Ana Pérez"_s);
    EXPECT_EQ(luis.presencia->otros()[0].iniciales(), u"AP"_s);
    // The label depends on who else is there: this text for one other person, another for a second
    // window of the same user, and a count when there are four.
    EXPECT_EQ(PresenciaEdicion::etiqueta(luis.presencia->otros()), u"Editando también"_s);
    EXPECT_EQ(PresenciaEdicion::consejo(luis.presencia->otros()), u"Ana Pérez también está editando"_s);
}

TEST_F(PresenciaEditores, QuienSaleYVuelveSeAnunciaOtraVez)
{
    auto& ana = abrir(usuario("ana", "Ana"));
    const auto luisEmail = usuario("luis", "Luis");
    auto& luis = abrir(luisEmail);
    ASSERT_TRUE(todosSeVen());
    // Taken before closing, to compare it with the key of the reopened editor.
    const auto claveAntes = luis.presencia->clave();
    luis.presencia->cerrar();
    // Ana has to see the departure before Luis reopens, so that leaving and returning are two
    // separate changes for her.
    ASSERT_TRUE(esperarQue([&ana] { return ana.presencia->otros().isEmpty(); }));
    auto& otraVez = abrir(luisEmail);
    ASSERT_TRUE(todosSeVen());
    EXPECT_NE(otraVez.presencia->clave(), claveAntes);
    // One announcement for the first opening and one for the return: a user seen before is not
    // silenced, because each opening has its own key.
    ASSERT_EQ(ana.anunciados.size(), 2);
    EXPECT_EQ(ana.anunciados[1].clave, otraVez.presencia->clave());
}

TEST_F(PresenciaEditores, OtraVentanaDelMismoUsuario)
{
    const auto email = usuario("ana", "Ana");
    auto& primera = abrir(email);
    // Same account but a separate client and presence. Each window still lists the other, so what
    // is excluded from the list is the own key, not the own user.
    auto& segunda = abrir(email);
    ASSERT_TRUE(todosSeVen());
    ASSERT_EQ(primera.anunciados.size(), 1);
    EXPECT_TRUE(primera.anunciados[0].mismoUsuario);
    EXPECT_EQ(PresenciaEdicion::mensajeLlegada(primera.anunciados[0]),
              u"Tienes este diagrama abierto también en otra ventana."_s);
    EXPECT_EQ(PresenciaEdicion::etiqueta(primera.presencia->otros()), u"Otra ventana"_s);
    EXPECT_EQ(PresenciaEdicion::consejo(segunda.presencia->otros()), u"Tú, en otra ventana"_s);
}

TEST_F(PresenciaEditores, CincoEditoresOrdenadosPorLlegada)
{
    auto& primero = abrir(usuario("e1", "Uno"));
    // Each abrir waits for its synchronization before the next one starts, so the arrival order is
    // e2, e3, e4, e5 and the first in the list can be checked by name.
    for (const char* n : {"e2", "e3", "e4", "e5"})
        abrir(usuario(n, std::string("Editor ") + n));
    ASSERT_TRUE(todosSeVen());
    const auto& otros = primero.presencia->otros();
    ASSERT_EQ(otros.size(), 4);
    EXPECT_EQ(PresenciaEdicion::etiqueta(otros), u"4 más editando"_s);
    // Less than or equal, because two arrivals may carry the same time.
    for (qsizetype i = 1; i < otros.size(); ++i)
        EXPECT_LE(otros[i - 1].desde, otros[i].desde);
    EXPECT_EQ(otros.first().nombre, u"Editor e2"_s);
    EXPECT_EQ(primero.anunciados.size(), 4);
    // One line per editor: four names are joined by three line breaks.
    EXPECT_EQ(PresenciaEdicion::consejo(otros).count(u'\n'), 3);
    // Cada uno se ve a sí mismo fuera de la lista.
    for (const auto& e : _editores)
        for (const auto& o : e->presencia->otros())
            EXPECT_NE(o.clave, e->presencia->clave());
}

TEST_F(PresenciaEditores, VariasPresenciasBajoUnaClaveCuentanUnaVez)
{
    auto& ana = abrir(usuario("ana", "Ana"));
    // Dos conexiones que se anuncian con la misma clave (una misma ventana reconectada, por ejemplo).
    std::vector<std::unique_ptr<ClienteBackend>> clientes;
    // Both clients are kept in the vector to the end of the test, so the two presences are in the
    // channel at the same time.
    for (const char* nombre : {"Primera", "Segunda"}) {
        clientes.push_back(RepositorioPrueba::clienteCon(usuario(std::string("dup") + nombre, nombre)));
        CanalRealtime::Opciones opciones;
        opciones.presencia = true;
        opciones.clavePresencia = u"clavecompart"_s;
        auto* canal =
            clientes.back()->realtime()->canal(CanalPresenciaSupabase::nombreCanal(_enlace), opciones);
        // The payload is set before subscribing. Both connections send the same user and time and
        // differ only in the name.
        canal->seguir({{"usuario", "x"}, {"nombre", nombre}, {"desde", "2025-01-15T10:00:00Z"}});
        canal->suscribir();
        ASSERT_TRUE(esperarQue([canal] { return canal->estado() == CanalRealtime::Estado::Suscrito; }));
        // On the second pass the key may already be present thanks to the first connection, so
        // this wait does not tell the two apart; the fixed pause further down covers the second
        // one.
        ASSERT_TRUE(esperarQue([canal] { return canal->presencia().count(u"clavecompart"_s) > 0; }));
    }
    ASSERT_TRUE(esperarQue([&ana] { return !ana.presencia->otros().isEmpty(); }));
    // Lo que llega tarde no cambia la cuenta: una por clave.
    esperarQue([] { return false; }, 300);
    ASSERT_EQ(ana.presencia->otros().size(), 1);
    EXPECT_EQ(ana.presencia->otros()[0].clave, u"clavecompart"_s);
}

TEST(PresenciaEdicionTextos, LasInicialesDeNombresDesordenados)
{
    // Initials come from the first two words, in upper case: three words still give AM, and runs
    // of blanks or tabs count as one separator. A name without words gives a question mark. The
    // emoji takes two UTF-16 units, so cutting by single QChar would split it.
    const std::vector<std::pair<QString, QString>> casos = {
        {u"  ana   maría \t lópez "_s, u"AM"_s},
        {u"luis"_s, u"L"_s},
        {u""_s, u"?"_s},
        {u"   "_s, u"?"_s},
        {u"élia ñu"_s, u"ÉÑ"_s},
        {u"😀 sonrisa"_s, u"😀S"_s},
    };
    for (const auto& [nombre, iniciales] : casos)
        EXPECT_EQ((EditorPresente{{}, nombre, {}, false}.iniciales()), iniciales) << nombre.toStdString();
}

TEST(PresenciaEdicionTextos, UnaCargaMalFormadaTomaLosValoresPorDefecto)
{
    // There is no client here: the test feeds alCambiar by hand. The third argument is the own
    // user, which makes the entry with usuario "yo" another window of the same person.
    PresenciaEdicion p(nullptr, 1, u"yo"_s, u"Yo"_s);
    p.alCambiar({json{{"clave", "propia"}}});
    // Each call replaces the whole list, so "propia" is gone after this one. Of the three entries
    // the own key is left out, which leaves two. k1 has a numeric user, no name and an unreadable
    // time, and gets defaults instead of being dropped; k2 goes first because its 2020 time is
    // earlier than the default given to k1.
    p.alCambiar(
        {json{{"clave", p.clave().toStdString()}},
         json{{"clave", "k1"}, {"usuario", 7}, {"desde", "no es una hora"}},
         json{{"clave", "k2"}, {"usuario", "yo"}, {"nombre", "Otra"}, {"desde", "2020-01-01T00:00:00Z"}}});
    ASSERT_EQ(p.otros().size(), 2);
    EXPECT_EQ(p.otros()[0].clave, u"k2"_s) << "ordenados por su hora";
    EXPECT_TRUE(p.otros()[0].mismoUsuario);
    EXPECT_EQ(p.otros()[1].nombre, u"Alguien"_s);
    EXPECT_FALSE(p.otros()[1].mismoUsuario);
    EXPECT_TRUE(p.otros()[1].desde.isValid());
    p.cerrar();
    // An empty list would clear the others if the presence were still open.
    p.alCambiar({});
    EXPECT_EQ(p.otros().size(), 2) << "cerrada, no cambia";
}
