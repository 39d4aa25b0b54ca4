// The e-mail composer over a database of awkward data (accents, apostrophes,
// an empty template name), with two attachments and a formatted paragraph,
// shown for a person to look at: outil_vitrine_composeur <folder>. It runs
// until closed.

#include "core/Chemins.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "platform/Environnement.h"
#include "mail/FormEnvoiMail.h"
#include "mail/MailSaisi.h"
#include "mail/NomsMail.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>
#include <cstdio>

// Creates a database in the given folder, seeds templates and contacts, then opens the composer
// without the main window and fills it through its methods and its named child widgets. The order
// carries the set-up: web engine before the QApplication, data before the composer, attachment
// files before the call that picks them up. What depends on loaded pages is left to a timer that
// fires once the event loop runs.
int main(int argc, char** argv) {
  // Qt takes this attribute into account when the application object is built, so it has to be set
  // before that.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  PreparerMoteurWeb();
  QApplication application(argc, argv);
  if (argc < 2) return 2;
  Principale::Chemin = QString::fromLocal8Bit(argv[1]);
  Principale::CheminInitial = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/brennix");
  if (!Schema::CreerBaseVide(Principale::Chemin + QStringLiteral("/Brennix.dat"))) return 1;
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("Martin"));
  Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("martin@exemple.test"));
  Principale::Perso.DefinirTexte(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
  Principale::Public.DefinirTexte(QStringLiteral("EmailSociete"), QStringLiteral("contact@atelier-dupre.test"));
  Principale::Public.DefinirTexte(QStringLiteral("RaisonSociale"), QStringLiteral("L'Atelier Dupré"));
  {
    // The enclosing block drops this handle on the base before the composer is opened.
    auto base = OuvrirBase();
    // The names are bound as parameters, so their apostrophes need no doubling. The empty one is a
    // case to look at, and a refused insert is reported without stopping the run.
    for (const char* nom : {"Relance d'impayé", "Confirmation RDV – été", "", "Vœux de fin d'année",
                            "Présentation « Lambert & Fils »"})
      if (!base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, TypeModele, Contenu) VALUES (?, 0, ?)"),
                          {QString::fromUtf8(nom), QStringLiteral("<p>Bonjour #Prenom#</p>")}))
        std::fprintf(stderr, "écriture refusée par la base\n");
    // Contacts whose addresses the completion under "En copie" offers.
    struct Contact {
      const char* prenom;
      const char* nom;
      const char* email;
    } contacts[] = {{"Hélène", "d'Arcy", "helene.dupre@lambert-fils.test"},
                    {"", "Dumas & Fils", "DUMAS@exemple.test"},
                    {"Jean-Loïc", "Duval", "jl.duval@o'neil.test"}};
    for (const Contact& c : contacts)
      if (!base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Prenom, Nom, Email) VALUES (1, ?, ?, ?)"),
                          {QString::fromUtf8(c.prenom), QString::fromUtf8(c.nom), QString::fromUtf8(c.email)}))
        std::fprintf(stderr, "écriture refusée par la base\n");
  }
  // The composer can be asked for by name only once its factory is registered, and no main window
  // start does that here.
  Fenetres::Enregistrer(NomsMail::FormEnvoiMail::Nom, [] { return new FormEnvoiMail; });
  auto* composeur = qobject_cast<FormEnvoiMail*>(Fenetres::AuPremierPlan(NomsMail::FormEnvoiMail::Nom));
  composeur->move(30, 20);
  const QString preparation = Chemins::DossierPiecesAEnvoyer();
  QDir().mkpath(preparation);
  // One byte each is enough: the files only have to exist under awkward names to be listed as
  // attachments.
  for (const char* nom : {"Devis n°12 – l'été.pdf", "Plan d'accès.png"}) {
    QFile f(QDir(preparation).filePath(QString::fromUtf8(nom)));
    if (f.open(QIODevice::WriteOnly)) f.write("x");
  }
  // Has to follow the writing of the files, since the attachments come from that folder.
  composeur->pjToSend();
  composeur->findChild<QLineEdit*>(NomsMail::FormEnvoiMail::Destinataire)
      ->setText(QStringLiteral("Hélène d'Arcy<helene.darcy@lambert-fils.test>"));
  composeur->findChild<QLineEdit*>(NomsMail::FormEnvoiMail::Copie)->setText(QStringLiteral("zoe@lambert-fils.test"));
  composeur->findChild<QLineEdit*>(NomsMail::FormEnvoiMail::Sujet)->setText(QStringLiteral("Votre devis d'été"));
  composeur->findChild<QCheckBox*>(NomsMail::FormEnvoiMail::AvisLecture)->setChecked(true);
  composeur->SetEditorHtml(QStringLiteral(
      "<p>Bonjour Hélène,</p><p>Veuillez trouver <b>ci-joint</b> notre devis pour <i>l’école d’été</i> "
      "et le <u>plan d'accès</u>.</p><ul><li>Délai : 3 semaines</li><li>Remise « fidélité » : 5 %</li></ul>"
      "<p>Cordialement,<br>Martin</p>"));
  // The quoted mail in the message view, spell-checked, and a half-typed
  // address in Cc, once the pages have loaded.
  QFile page(Chemins::FichierTemporaire(QStringLiteral("email.html")));
  // The misspellings contnet and transmetre give the spell check something to mark; do not correct
  // them.
  if (page.open(QIODevice::WriteOnly))
    page.write(QStringLiteral("<p>Bonjour, voici le devis demandé pour l'été. Je suis contnet de vous le "
                              "transmetre.</p>").toUtf8());
  page.close();
  const QString vue = Chemins::FichierTemporaire(QStringLiteral("DHTML.html"));
  // QFile::copy does not overwrite, so a page left by an earlier run has to be removed first or it
  // would be shown again.
  QFile::remove(vue);
  QFile::copy(QStringLiteral(":/modeles/DHTML.html"), vue);
  // Setting the property by name avoids needing the web view's type here. A mistyped name would
  // still compile and load nothing.
  composeur->VueMessage()->setProperty("url", QUrl::fromLocalFile(vue));
  // Passing composeur as context cancels the timer if the window is destroyed within the 2.5
  // seconds.
  QTimer::singleShot(2500, composeur, [composeur] {
    composeur->MEF_Click(1);
    // The text after the comma is the address being typed. The letters du occur in all three
    // seeded addresses, in helene.dupre, DUMAS and jl.duval, at different places and in both
    // cases.
    composeur->findChild<QLineEdit*>(NomsMail::FormEnvoiMail::Copie)->setText(QStringLiteral("zoe@lambert-fils.test, du"));
  });
  return application.exec();
}
