#include "reporting/FormFiltre.h"

#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "reporting/NomsRapports.h"
#include "sales/NomsVentes.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// Until the filter window is built: the check box of main contacts, the
// hidden name of the list the filter feeds, and the validation of a
// condition.
class FormFiltreProvisoire : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Principaux READ Principaux)

 public:
  FormFiltreProvisoire() {
    Fenetres::HabillerEcranVide(this, QStringLiteral("Filtres"));
    m_principaux = new QCheckBox(QStringLiteral("Contacts principaux uniquement"), this);
    m_principaux->setObjectName(QStringLiteral("CasePrincipaux"));
    m_principaux->move(20, 60);
    m_quelleListe = new QLineEdit(this);
    m_quelleListe->setObjectName(QString::fromLatin1(NomsRapports::FormFiltre::QuelleListe));
    m_quelleListe->hide();
  }
  // "1" when ticked.
  QString Principaux() const { return m_principaux->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

 public Q_SLOTS:
  void DefinirPrincipaux(bool coche) { m_principaux->setChecked(coche); }
  // The criteria validated: the condition becomes the filter; when the
  // filter feeds the campaign screen, its recipients are rebuilt.
  void AppliquerFiltre(const QString& condition) {
    Principale::Filtre = condition;
    if (m_quelleListe->text() != u"1") return;
    QWidget* campagnes = Fenetres::Instance(NomsVentes::FormMailing::Nom);
    if (!campagnes) return;
    const QString type = QString::fromLatin1(NomsVentes::FormMailing::TypeCampagne);
    if (BoitesEcrans::Lire(campagnes, type).isEmpty()) BoitesEcrans::Ecrire(campagnes, type, QStringLiteral("Mailing"));
    Fenetres::Appeler(NomsVentes::FormMailing::Nom, NomsVentes::FormMailing::InitListe);
  }

 private:
  QCheckBox* m_principaux;
  QLineEdit* m_quelleListe;
};

}  // namespace

void EnregistrerFormFiltre() {
  Fenetres::Enregistrer(NomsRapports::FormFiltre::Nom, [] { return new FormFiltreProvisoire; });
}

#include "FormFiltre.moc"
