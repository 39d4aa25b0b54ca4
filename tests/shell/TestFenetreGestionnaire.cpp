// The main window on a real X display under a window manager (Xvfb and
// openbox, started by the test on a free display and stopped by it): it
// comes up maximised in the work area and stays so, and the window manager
// says the same.

#include <QDir>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A process of the test's own, stopped (its pid only) when the test ends.
class Pair {
 public:
  ~Pair() { Arreter(); }
  QProcess processus;
  void Arreter() {
    if (processus.state() == QProcess::NotRunning) return;
    processus.terminate();
    if (!processus.waitForFinished(5000)) {
      processus.kill();
      processus.waitForFinished(5000);
    }
  }
};

QString Executer(const QString& programme, const QStringList& arguments, const QProcessEnvironment& environnement) {
  QProcess p;
  p.setProcessEnvironment(environnement);
  p.start(programme, arguments);
  if (!p.waitForFinished(10000)) return QString();
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

struct Releve {
  qint64 ms = 0;
  bool visible = false, minimisee = false, maximisee = false;
  QRect geometrie, cadre, zoneTravail;
};

std::optional<Releve> LireReleve(const QString& ligne) {
  const QStringList m = ligne.split(u' ', Qt::SkipEmptyParts);
  if (m.size() != 17 || m[0] != u"etat") return std::nullopt;
  auto rect = [&](int i) { return QRect(m[i].toInt(), m[i + 1].toInt(), m[i + 2].toInt(), m[i + 3].toInt()); };
  return Releve{m[1].toLongLong(), m[2] == u"1", m[3] == u"1", m[4] == u"1", rect(5), rect(9), rect(13)};
}

class FenetreGestionnaireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.isValid());
    // Xvfb picks a free display itself and writes its number.
    xvfb.processus.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                   QStringLiteral("0"), QStringLiteral("1600x1000x24"),
                                                   QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(xvfb.processus.waitForStarted(5000)) << "Xvfb (paquet xvfb) ne démarre pas";
    QString numero;
    for (int i = 0; i < 100 && !numero.endsWith(u'\n'); ++i) {
      xvfb.processus.waitForReadyRead(100);
      numero += QString::fromLatin1(xvfb.processus.readAllStandardOutput());
    }
    ASSERT_FALSE(numero.trimmed().isEmpty()) << "Xvfb n'a pas donné de numéro d'affichage";
    environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("DISPLAY"), u':' + numero.trimmed());
    environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char* nom : {"APPDATA", "TEMP", "XDG_RUNTIME_DIR"}) {
      const QString sous = dossier.path() + u'/' + QLatin1String(nom);
      QDir().mkpath(sous);
      environnement.insert(QLatin1String(nom), sous);
    }
    environnement.insert(QStringLiteral("ALLUSERSPROFILE"), dossier.path() + QStringLiteral("/ProgramData"));
    environnement.insert(QStringLiteral("ProgramData"), dossier.path() + QStringLiteral("/ProgramData"));

    openbox.processus.setProcessEnvironment(environnement);
    openbox.processus.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(openbox.processus.waitForStarted(5000)) << "openbox ne démarre pas";
    bool pret = false;
    for (int i = 0; i < 100 && !pret; ++i) {
      pret = Executer(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                      environnement)
                 .contains(QStringLiteral("window id"));
      if (!pret) QThread::msleep(100);
    }
    ASSERT_TRUE(pret) << "openbox n'a pas pris l'affichage";
  }

  QTemporaryDir dossier;
  QProcessEnvironment environnement;
  Pair xvfb, openbox;
};

TEST_F(FenetreGestionnaireTest, LaFenetrePrincipaleResteAgrandieDansLaZoneDeTravail) {
  Pair programme;
  programme.processus.setProcessEnvironment(environnement);
  programme.processus.start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_placement"), {QStringLiteral("6000")});
  ASSERT_TRUE(programme.processus.waitForStarted(5000));
  QList<Releve> releves;
  QString fenetre;
  QString reste;
  for (int i = 0; i < 600 && fenetre.isEmpty(); ++i) {
    programme.processus.waitForReadyRead(100);
    reste += QString::fromLocal8Bit(programme.processus.readAllStandardOutput());
    while (reste.contains(u'\n')) {
      const QString ligne = reste.section(u'\n', 0, 0);
      reste = reste.section(u'\n', 1);
      if (ligne.startsWith(QStringLiteral("fenetre "))) fenetre = ligne.mid(8).trimmed();
      if (const auto releve = LireReleve(ligne)) releves << *releve;
    }
    ASSERT_NE(programme.processus.state(), QProcess::NotRunning) << programme.processus.readAllStandardError().toStdString();
  }
  ASSERT_FALSE(fenetre.isEmpty());
  ASSERT_GE(releves.size(), 10);

  // Once maximised, never minimised nor restored again.
  qsizetype premiere = -1;
  for (qsizetype i = 0; i < releves.size(); ++i) {
    const Releve& r = releves[i];
    EXPECT_FALSE(r.minimisee) << "minimisée à " << r.ms << " ms";
    if (premiere < 0 && r.maximisee) premiere = i;
    if (premiere >= 0) {
      EXPECT_TRUE(r.visible && r.maximisee) << "plus agrandie à " << r.ms << " ms";
    }
  }
  ASSERT_GE(premiere, 0) << "jamais agrandie";
  EXPECT_EQ(releves.last().zoneTravail, QRect(0, 0, 1600, 1000));
  // Once the window manager has placed it, the frame fills the work area
  // and the window reaches the foot of the screen (a loaded machine may
  // still be drawing it at the first readings).
  // The window manager keeps its border, and on a loaded machine sometimes
  // the handle under the window, outside the screen: only the window itself
  // must lie within the work area.
  const bool place = std::any_of(releves.cbegin() + premiere, releves.cend(), [](const Releve& r) {
    return r.cadre.contains(r.zoneTravail) && r.zoneTravail.contains(r.geometrie) &&
           r.geometrie.width() == r.zoneTravail.width() &&
           r.geometrie.bottom() == 999;
  });
  const Releve& derniere = releves.last();
  EXPECT_TRUE(place) << "the frame never filled the work area; last frame " << derniere.cadre.x() << ' '
                     << derniere.cadre.y() << ' ' << derniere.cadre.width() << ' ' << derniere.cadre.height()
                     << ", window " << derniere.geometrie.x() << ' ' << derniere.geometrie.y() << ' '
                     << derniere.geometrie.width() << ' ' << derniere.geometrie.height() << " at " << derniere.ms << " ms";

  // The window manager's side: maximised both ways, not hidden (iconic).
  const QString etat = Executer(QStringLiteral("xprop"), {QStringLiteral("-id"), fenetre, QStringLiteral("_NET_WM_STATE")},
                                environnement);
  EXPECT_TRUE(etat.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"))) << qPrintable(etat);
  EXPECT_TRUE(etat.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ"))) << qPrintable(etat);
  EXPECT_FALSE(etat.contains(QStringLiteral("_NET_WM_STATE_HIDDEN"))) << qPrintable(etat);
  const QString carte = Executer(QStringLiteral("xwininfo"), {QStringLiteral("-id"), fenetre}, environnement);
  EXPECT_TRUE(carte.contains(QStringLiteral("Map State: IsViewable"))) << qPrintable(carte);

  programme.processus.write("\n");
  ASSERT_TRUE(programme.processus.waitForFinished(20000));
  const QString fin = reste + QString::fromLocal8Bit(programme.processus.readAllStandardOutput());
  EXPECT_TRUE(fin.contains(QStringLiteral("fermee "))) << qPrintable(fin);
  std::printf("%s", qPrintable(fin.section(QStringLiteral("fermee "), 1).prepend(QStringLiteral("fermeture en ms : "))));
}

TEST_F(FenetreGestionnaireTest, LeGestionnaireDeModelesSeMontreDesSaPremiereOuvertureDansLaMemeFenetre) {
  // The template editor is the first screen of the main window with a web
  // view: opening it must neither re-create the main window nor lose it.
  Pair programme;
  programme.processus.setProcessEnvironment(environnement);
  programme.processus.start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_premier_modele"), {});
  ASSERT_TRUE(programme.processus.waitForStarted(5000));
  ASSERT_TRUE(programme.processus.waitForFinished(60000)) << "l'outil ne s'est pas terminé";
  const QString sortie = QString::fromLocal8Bit(programme.processus.readAllStandardOutput());
  EXPECT_EQ(programme.processus.exitStatus(), QProcess::NormalExit) << programme.processus.readAllStandardError().toStdString();
  EXPECT_EQ(programme.processus.exitCode(), 0);
  const QString ligne = sortie.section(QStringLiteral("modeles "), 1).section(u'\n', 0, 0);
  const QStringList m = ligne.split(u' ', Qt::SkipEmptyParts);
  ASSERT_EQ(m.size(), 3) << sortie.toStdString();
  EXPECT_EQ(m[0], QStringLiteral("1")) << "le gestionnaire de modèles ne se montre pas";
  EXPECT_EQ(m[1], m[2]) << "la fenêtre principale a été refaite";
}

// The root window's property as a list of window ids (in the window
// manager's order for the stacking list).
QList<unsigned long long> IdsRacine(const QString& propriete, const QProcessEnvironment& environnement) {
  const QString texte = Executer(QStringLiteral("xprop"), {QStringLiteral("-root"), propriete}, environnement);
  QList<unsigned long long> ids;
  static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
  for (auto it = id.globalMatch(texte.section(u'#', 1)); it.hasNext();) ids << it.next().captured().toULongLong(nullptr, 16);
  return ids;
}

// Opened with the pencil of a composer that the inbox opened, the template
// editor (in the main window) is in front of the inbox and active once the
// composer has gone and the window manager has given the focus back.
TEST_F(FenetreGestionnaireTest, LEditeurOuvertDuComposeurDeLaMessagerieVientDevantElle) {
  Pair programme;
  programme.processus.setProcessEnvironment(environnement);
  programme.processus.start(QStringLiteral(BRENNIX_DOSSIER_OUTILS "/outil_modele_depuis_messagerie"), {});
  ASSERT_TRUE(programme.processus.waitForStarted(5000));
  QString sortie;
  for (int i = 0; i < 600 && !sortie.contains(QStringLiteral("fenetres ")); ++i) {
    programme.processus.waitForReadyRead(100);
    sortie += QString::fromLocal8Bit(programme.processus.readAllStandardOutput());
    ASSERT_FALSE(sortie.contains(QStringLiteral("erreur"))) << sortie.toStdString();
    ASSERT_NE(programme.processus.state(), QProcess::NotRunning) << programme.processus.readAllStandardError().toStdString();
  }
  for (int i = 0; i < 20 && !sortie.section(QStringLiteral("fenetres "), 1).contains(u'\n'); ++i) {
    programme.processus.waitForReadyRead(100);
    sortie += QString::fromLocal8Bit(programme.processus.readAllStandardOutput());
  }
  const QStringList ids = sortie.section(QStringLiteral("fenetres "), 1).section(u'\n', 0, 0).split(u' ', Qt::SkipEmptyParts);
  ASSERT_EQ(ids.size(), 2) << sortie.toStdString();
  const unsigned long long principale = ids[0].toULongLong(), messagerie = ids[1].toULongLong();
  // The window manager lists the windows it frames bottom to top.
  const QList<unsigned long long> pile = IdsRacine(QStringLiteral("_NET_CLIENT_LIST_STACKING"), environnement);
  ASSERT_TRUE(pile.contains(principale) && pile.contains(messagerie)) << sortie.toStdString();
  EXPECT_GT(pile.indexOf(principale), pile.indexOf(messagerie)) << "the editor's window is behind the inbox";
  const QList<unsigned long long> active = IdsRacine(QStringLiteral("_NET_ACTIVE_WINDOW"), environnement);
  EXPECT_EQ(active.value(0), principale) << "the editor's window is not the active one";
  programme.processus.write("\n");
  EXPECT_TRUE(programme.processus.waitForFinished(20000));
}

}  // namespace
