#pragma once
// A workstation that writes mail in the composer: the SMTP channel of
// EnvoiTest, a database, and the screens around the composer played by small
// stand-ins: the main window (its height), the company card (the company and
// contact shown, its follow-up rebuilds), the contact card, the settings
// dialog. The composer is the real one, with the program's editing page.

#include "EcranTemoin.h"
#include "EnvoiTest.h"
#include "TemoinParametres.h"
#include "core/Base.h"
#include "mail/FormEnvoiMail.h"

#include <QLineEdit>
#include <QWidget>
#include <memory>

class FicheTest : public QWidget {
  Q_OBJECT

 public:
  FicheTest() {
    for (const char* nom : {"Num", "NumContact"}) {
      auto* boite = new QLineEdit(this);
      boite->setObjectName(QString::fromLatin1(nom));
    }
    MontrerDansLeModele(this, QStringLiteral("FormProspect"));
  }
  int reconstructions = 0;

 public Q_SLOTS:
  void InitSuivi() { ++reconstructions; }
};

class ComposeurTest : public EnvoiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The company card shows that company (empty: none).
  void Afficher(const QString& numSoc, const QString& numContact = QString());
  // The composer brought to the front as openers do, its page loaded.
  FormEnvoiMail* Ouvrir();
  FormEnvoiMail* Composeur() const;
  QLineEdit* Boite(const char* nom) const;
  // The files of a folder, by name.
  static QStringList Fichiers(const QString& dossier);
  // The rows of Evenements: NumSoc and Detail joined by "|".
  QStringList Evenements();
  int Reconstructions() const;
  // The editor's top, in twips.
  int HautEditeur() const;

  std::shared_ptr<Base> base;
  QStringList choixDemandes;  // starting folders of the file dialog
  QStringList fichiersChoisis;
};
