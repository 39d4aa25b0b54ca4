#include "sales/CalculTotaux.h"

#include "sales/MontantExact.h"

namespace {

class Calcul {
 public:
  Calcul(EtatFinance& etat, const ReglagesCalcul& reglages) : m_etat(etat), m_r(reglages) {}

  void Executer() {
    if (Vide(u"TypeDocument") && Vide(u"Article1")) return;
    Defauts();
    for (int i = 1; i <= 9; ++i) Ligne(QString::number(i));
    TauxNuls();
    Remise();
    Totaux();
    if (Vide(u"Utilisateur")) Ecrire(u"Utilisateur", m_r.utilisateur);
    if (Vide(u"DateCreation")) Ecrire(u"DateCreation", m_r.aujourdhui.toString(QStringLiteral("dd/MM/yyyy")));
    for (auto it = m_tampon.constBegin(); it != m_tampon.constEnd(); ++it) m_etat.Definir(it.key(), it.value());
  }

 private:
  // The run writes into its own copy and hands over only the final texts,
  // so that a value written and then taken back within one run (the "0"
  // of an absent discount) is no write at all.
  QString T(QStringView nom) const {
    const auto it = m_tampon.constFind(nom.toString());
    return it != m_tampon.constEnd() ? *it : m_etat.Texte(nom.toString());
  }
  bool Vide(QStringView nom) const { return T(nom).isEmpty(); }
  void Ecrire(QStringView nom, const QString& texte) { m_tampon.insert(nom.toString(), texte); }
  // An amount field, rounded to the decimals setting.
  MontantExact V(QStringView nom) const { return MontantExact::Lire(T(nom)).ArrondiPair(m_r.decimales); }
  // A quantity, rate or percentage, as typed.
  MontantExact Brut(QStringView nom) const { return MontantExact::Lire(T(nom)); }
  QString Ligne(MontantExact valeur) const { return valeur.Formater(m_r.MotifLigne()); }

  void Defauts() {
    if (Vide(u"TypeDocument")) Ecrire(u"TypeDocument", QStringLiteral("Facture"));
    const QString type = T(u"TypeDocument");
    if (type.startsWith(u"Fact") && Vide(u"Etat")) Ecrire(u"Etat", QStringLiteral("Non réglé"));
    if (Vide(u"Devise")) Ecrire(u"Devise", QStringLiteral("EUR"));
    if (Vide(u"Conditions") && (type.startsWith(u"Fact") || type.startsWith(u"Bon ") || type.startsWith(u"Devis")))
      Ecrire(u"Conditions", QStringLiteral("A réception"));
  }

  void Ligne(const QString& n) {
    const QString quantite = u"Quantite" + n;
    const QString montant = u"Montant" + n;
    const QString tva = u"TVA" + n;
    const QString puht = u"PUHT" + n;
    const QString ttc = u"TTC" + n;
    Ecrire(quantite, QString(T(quantite)).replace(u',', u'.'));
    if (Vide(QString(u"Article" + n))) {
      // A line emptied of its article no longer counts in the totals.
      Ecrire(puht, QString());
      Ecrire(ttc, QString());
      return;
    }
    if (Vide(quantite)) Ecrire(quantite, QStringLiteral("1"));
    if (Vide(tva)) Ecrire(tva, m_r.tauxTva);
    if (Vide(montant)) Ecrire(montant, m_r.FormatMontant());
    Ecrire(puht, Ligne(Brut(quantite) * V(montant)));
    const MontantExact cent = MontantExact::DepuisEntier(100);
    bool ok = false;
    const MontantExact taux = MontantExact::Diviser(Brut(tva), cent, &ok);
    Ecrire(ttc, Ligne(V(puht) * (MontantExact::DepuisEntier(1) + taux)));
  }

  void TauxNuls() {
    if (T(u"TotalHT") != T(u"TotalTTC")) return;
    for (int i = 1; i <= 9; ++i) {
      const QString n = QString::number(i);
      const QString ttc = T(QString(u"TTC" + n));
      if (!ttc.isEmpty() && ttc == T(QString(u"PUHT" + n)) && V(QString(u"PUHT" + n)) > MontantExact())
        Ecrire(QString(u"TVA" + n), QStringLiteral("0"));
    }
  }

  MontantExact Somme(QStringView prefixe) const {
    MontantExact s;
    for (int i = 1; i <= 9; ++i) s = s + V(QString(prefixe.toString() + QString::number(i)));
    return s;
  }

  MontantExact PartRemise(MontantExact s) const {
    bool ok = false;
    return MontantExact::Diviser(s * Brut(u"Pourcentage"), MontantExact::DepuisEntier(100), &ok);
  }

  void Remise() {
    const MontantExact s = Somme(u"TTC");
    if (!Vide(u"Pourcentage") && Vide(u"Remise")) Ecrire(u"Remise", PartRemise(s).Texte());
    if (Vide(u"Pourcentage") && !Vide(u"Remise")) {
      bool ok = false;
      const MontantExact part = MontantExact::Diviser(V(u"Remise") * MontantExact::DepuisEntier(100), s, &ok);
      if (ok) Ecrire(u"Pourcentage", part.ArrondiPair(0).Texte());
    }
    if (!Vide(u"Pourcentage")) Ecrire(u"Remise", PartRemise(s).Texte());
    if (Vide(u"Pourcentage") && Vide(u"Remise")) {
      Ecrire(u"Pourcentage", QStringLiteral("0"));
      Ecrire(u"Remise", QStringLiteral("0"));
    }
  }

  void Totaux() {
    const MontantExact s = Somme(u"TTC");
    const MontantExact cent = MontantExact::DepuisEntier(100);
    bool ok = false;
    const MontantExact reste = MontantExact::Diviser(cent - Brut(u"Pourcentage"), cent, &ok);
    const MontantExact ht = (Somme(u"PUHT") * reste).ArrondiPair(m_r.decimales);
    Ecrire(u"TotalHT", Ligne(ht));
    // Without a percentage (lines at 0 and a discount typed) the total still
    // follows the discount instead of keeping the previous run's value.
    const MontantExact ttc = Vide(u"Pourcentage") ? s - V(u"Remise") : s * reste;
    Ecrire(u"TotalTTC", Ligne(ttc.ArrondiPair(m_r.decimales)));
    const MontantExact tva = MontantExact::Lire(T(u"TotalTTC")) - MontantExact::Lire(T(u"TotalHT"));
    Ecrire(u"TotalTVA", Ligne(tva));
    Ecrire(u"TVA", T(u"TotalTVA"));
    if (!Vide(u"Remise")) {
      Ecrire(u"Remise", Ligne(V(u"Remise")));
      if (V(u"Remise").EstNul()) {
        Ecrire(u"Remise", QString());
        Ecrire(u"Pourcentage", QString());
      }
    }
  }

  EtatFinance& m_etat;
  const ReglagesCalcul& m_r;
  QHash<QString, QString> m_tampon;
};

}  // namespace

void CalculTotaux(EtatFinance& etat, const ReglagesCalcul& reglages) { Calcul(etat, reglages).Executer(); }
