#include "import/FormAssistImportSoc.h"

#include "core/Fenetres.h"
#include "import/LectureCollage.h"
#include "import/ListeEmails.h"
#include "platform/Twips.h"
#include "shell/NomsShell.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

constexpr const char16_t* kSources[] = {u"Fichier", u"Saisie manuelle simplifiée", u"Carte de visite", u"Outlook",
                                        u"Presse-papiers", u"Site Internet", u"Registre", u"E-mails"};

}  // namespace

QWidget* NouvelAssistantCreation() {
  auto* ecran = new QWidget;
  ecran->setWindowTitle(QStringLiteral("Assistant de création rapide"));
  auto* disposition = new QFormLayout(ecran);
  for (int i = 0; i < 8; ++i) {
    auto* option = new QRadioButton(QString::fromUtf16(kSources[i]), ecran);
    option->setObjectName(QStringLiteral("SourceCV_%1").arg(i));
    disposition->addRow(option);
  }
  for (const char* nom : {"Nom", "Prenom", "Email", "Categorie", "NumSoc", "RaisonSociale", "StatutJuridique", "Adresse1",
                          "Adresse2", "CP", "Ville", "Text2", "Siret", "Naf", "Telephone", "CA", "SiteWeb", "Effectif",
                          "Free1", "Fonction"}) {
    auto* boite = new QLineEdit(ecran);
    boite->setObjectName(QString::fromLatin1(nom));
    disposition->addRow(QString::fromLatin1(nom), boite);
  }
  auto* texte = new QPlainTextEdit(ecran);
  texte->setObjectName(QStringLiteral("TexteAction"));
  disposition->addRow(texte);
  // Every change of the pasted text is read again into the boxes; a company
  // name selects the manual source.
  QObject::connect(texte, &QPlainTextEdit::textChanged, ecran, [ecran, texte] {
    const auto champs = LectureCollage::Lire(ListeEmails::AvecCRLF(texte->toPlainText()));
    if (!champs) return;
    for (const auto& [nom, valeur] : *champs)
      if (auto* boite = ecran->findChild<QLineEdit*>(nom)) boite->setText(valeur);
  });
  if (auto* raison = ecran->findChild<QLineEdit*>(QStringLiteral("RaisonSociale")))
    QObject::connect(raison, &QLineEdit::textChanged, ecran, [ecran] {
      if (auto* manuelle = ecran->findChild<QRadioButton*>(QStringLiteral("SourceCV_1"))) manuelle->setChecked(true);
    });
  // The pasted list of addresses and its run.
  auto* receptacle = new QPlainTextEdit(ecran);
  receptacle->setObjectName(QStringLiteral("Receptacle"));
  disposition->addRow(receptacle);
  for (const char* nom : {"Info", "Resultat"}) {
    auto* libelle = new QLabel(ecran);
    libelle->setObjectName(QString::fromLatin1(nom));
    disposition->addRow(libelle);
  }
  for (int i = 1; i <= 3; ++i) {
    auto* cadre = new QFrame(ecran);
    cadre->setObjectName(QStringLiteral("Frame%1").arg(i));
    cadre->setGeometry(Twips::VersPixels(9000), 0, 1, 1);
  }
  ecran->resize(Twips::VersPixels(9000), Twips::VersPixels(7000));
  if (const QWidget* principale = Fenetres::Instance(NomsShell::Principale::Nom)) {
    QRect place = ecran->geometry();
    place.moveCenter(principale->geometry().center());
    ecran->move(place.topLeft());
  }
  ecran->show();
  return ecran;
}
