// The contacts' vCard reader and the merge into a server's card, on cards
// as other programs write them (vCard 2.1, 3.0 with Apple-style groups, 4.0
// with tel: URIs).

#include "platform/outlook/VCard.h"

#include <gtest/gtest.h>

namespace {

using Outlook::Contact;

// Whole card texts go through VCard::Lire, and the properties of the Contact it gives are compared
// with a table of expected values. The merge test changes such a Contact and has VCard::Fusionner
// write it back into the same card text. Since the merge starts from a contact that was read, a
// reading error can show in both tests.
TEST(VCardContacts, LesProprietesLuesCommeLesAutresProgrammesLesEcrivent) {
  struct Cas {
    const char* nom;
    const char* carte;
    // Properties left out of the list are not checked. An empty value passes for a missing
    // property as well as for an empty one, since QString compares null and empty as equal.
    std::vector<std::pair<const char*, const char*>> attendu;  // property, value ("" absent)
  };
  // In these literals \r\n is a real line end, while \\n, \\, and \\; are the card's own
  // two-character escapes. The last card folds a line: the line end and one blank go, the second
  // blank stays, which gives "ligne deux". In its ORG line the escaped semicolon stays in the
  // company name and the bare one starts the department.
  const Cas cas[] = {
      {"nom complet, nom et téléphone seuls",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Éloïse Durand\r\nN:Durand;Éloïse;;;\r\nTEL:01 43 55 66 77\r\nEND:VCARD\r\n",
       {{"FullName", "Éloïse Durand"}, {"LastName", "Durand"}, {"BusinessTelephoneNumber", "01 43 55 66 77"}}},
      {"nom complet sans N", "BEGIN:VCARD\nVERSION:4.0\nFN:Zoé\nEND:VCARD\n", {{"FullName", "Zoé"}, {"LastName", ""}}},
      {"fax de bureau en une liste de types",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;B\r\nTEL;TYPE=WORK,VOICE:01 02 03 04 05\r\nTEL;TYPE=WORK,FAX:01 99 99 99 99\r\nEND:VCARD",
       {{"BusinessTelephoneNumber", "01 02 03 04 05"}, {"BusinessFaxNumber", "01 99 99 99 99"}}},
      {"fax seul: pas de téléphone de bureau",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;B\r\nTEL;TYPE=work;TYPE=fax:01 99 99 99 99\r\nEND:VCARD",
       {{"BusinessFaxNumber", "01 99 99 99 99"}, {"BusinessTelephoneNumber", ""}}},
      {"paramètres nus de la 2.1",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nN:A;B\r\nTEL;WORK;FAX:01 99 99 99 99\r\nTEL;CELL:06 11 22 33 44\r\nEND:VCARD",
       {{"BusinessFaxNumber", "01 99 99 99 99"}, {"MobileTelephoneNumber", "06 11 22 33 44"}}},
      {"URI tel: de la 4.0",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\nTEL;VALUE=uri;TYPE=\"voice,work\":tel:+33-1-23-45-67-89\r\nTEL;VALUE=uri;TYPE=cell:"
       "tel:+33-6-12-34-56-78\r\nEND:VCARD",
       {{"BusinessTelephoneNumber", "+33-1-23-45-67-89"}, {"MobileTelephoneNumber", "+33-6-12-34-56-78"}}},
      {"groupes à la manière d'Apple",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;B\r\nitem1.EMAIL;type=INTERNET;type=pref:lou@atelier.fr\r\nitem1.X-ABLabel:_$!<Work>!$_\r\n"
       "item2.EMAIL;type=INTERNET:lou@maison.fr\r\nitem3.ADR;type=WORK:;;3 rue de l'Église;Paris;;75011;France\r\n"
       "item4.URL:https://atelier.fr\r\nEND:VCARD",
       {{"Email1Address", "lou@atelier.fr"},
        {"Email2Address", "lou@maison.fr"},
        {"BusinessAddressStreet", "3 rue de l'Église"},
        {"BusinessAddressPostalCode", "75011"},
        {"WebPage", "https://atelier.fr"}}},
      {"lignes pliées et valeurs échappées",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\nNOTE:Ligne un\\nligne\r\n  deux\\, fin\r\nORG:Durand\\; fils;Ventes\r\nEND:VCARD",
       {{"Body", "Ligne un\r\nligne deux, fin"}, {"CompanyName", "Durand; fils"}, {"Department", "Ventes"}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::optional<Contact> lu = VCard::Lire(QString::fromUtf8(c.carte));
    // An ASSERT because lu is dereferenced below; an unreadable card ends the whole test and
    // leaves the later cases unrun.
    ASSERT_TRUE(lu);
    for (const auto& [propriete, valeur] : c.attendu)
      EXPECT_EQ(lu->Propriete(QString::fromUtf8(propriete)), QString::fromUtf8(valeur)) << propriete;
  }
}

// Our fields changed in place, emptied ones removed, new ones added, and
// everything else of the card kept line for line.
TEST(VCardContacts, LaFusionNeToucheQueNosChamps) {
  const QString carte = QStringLiteral(
      "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:abc\r\nFN:Éloïse Durand\r\nN:Durand;Éloïse;Marie;;PhD\r\nBDAY:1980-04-12\r\n"
      "TEL;TYPE=WORK,VOICE:01 02 03 04 05\r\nTEL;TYPE=CELL:06 11 22 33 44\r\nitem1.EMAIL;type=INTERNET:eloise@x.fr\r\n"
      "item1.X-ABLabel:Bureau\r\nEMAIL;TYPE=home:lou@maison.fr\r\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\r\nEND:VCARD\r\n");
  Contact c = *VCard::Lire(carte);
  // Only the family name is set, yet two lines must follow: N becomes Martin;Éloïse;Marie;;PhD
  // with its other parts kept, and FN becomes Éloïse Martin.
  c.proprietes[QStringLiteral("LastName")] = QStringLiteral("Martin");
  // An emptied property asks for its whole line to go, parameters included.
  c.proprietes[QStringLiteral("MobileTelephoneNumber")] = QString();
  // This is the card's first EMAIL line: its item1 group must survive the new address, or the
  // X-ABLabel would lose its line.
  c.proprietes[QStringLiteral("Email1Address")] = QStringLiteral("eloise@martin.fr");
  // The card has no TITLE line, so one must be added, right before END:VCARD.
  c.proprietes[QStringLiteral("JobTitle")] = QStringLiteral("Gérante");
  const QString fusion = VCard::Fusionner(carte, c);
  for (const char* garde : {"UID:abc\r\n", "BDAY:1980-04-12\r\n", "N:Martin;Éloïse;Marie;;PhD\r\n", "FN:Éloïse Martin\r\n",
                            "TEL;TYPE=WORK,VOICE:01 02 03 04 05\r\n", "item1.EMAIL;type=INTERNET:eloise@martin.fr\r\n",
                            "item1.X-ABLabel:Bureau\r\n", "EMAIL;TYPE=home:lou@maison.fr\r\n",
                            "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\r\n", "TITLE:Gérante\r\nEND:VCARD\r\n"})
    EXPECT_TRUE(fusion.contains(QString::fromUtf8(garde))) << garde << "\n" << qPrintable(fusion);
  // CELL stands only in the mobile number's type, so its absence shows that the line is gone and
  // not just its number.
  EXPECT_FALSE(fusion.contains(QStringLiteral("CELL"))) << qPrintable(fusion);
  // Nothing changed: the card comes back as it was.
  EXPECT_EQ(VCard::Fusionner(carte, *VCard::Lire(carte)), carte);
}

}  // namespace
