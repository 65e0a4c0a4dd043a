/*
 * Finds the region that a nation code belongs under. Five regions are written with their codes as
 * space-separated text, which is unpacked once into a hash from code to region. Lookups then go
 * straight to that hash by exact match.
 */
#include "modes/historical/nation_regions.h"

#include <QHash>
#include <QStringList>

namespace tarvex::historical
{

namespace
{

QHash<QString, QString> buildRegionTable()
{
    const std::pair<const char*, const char*> regions[] = {
        { "Asia",
            "IND CHN KOR JPN IRN KAZ UZB THA MAS SGP PHI INA VIE QAT KUW BRN IRQ JOR LBN SYR PAK BAN SRI NEP "
            "MGL "
            "TPE HKG MAC PRK MYA CAM LAO AFG MDV BHU TKM KGZ TJK OMA UAE KSA YEM PLW" },
        { "Europe",
            "GER FRA ITA GBR ESP RUS UKR POL CZE AUT SUI NOR SWE FIN DEN NED BEL HUN ROU BUL SRB CRO SLO SVK "
            "GRE "
            "TUR POR ISR GEO ARM AZE CYP EST LAT LTU BLR MDA MKD MNE BIH ALB MLT LUX IRL ISL LIE AND SMR MON "
            "AIN" },
        { "Americas",
            "USA BRA ARG CAN MEX COL CHI PER CUB VEN ECU GUA PUR DOM JAM TTO PAN CRC PAR URU BOL ESA HON "
            "NCA" },
        // The continent's national codes beyond the six the browsers name.
        { "Africa",
            "EGY RSA MAR TUN ALG NGR ANG BEN BOT BUR BDI CMR CPV CAF CHA COM CGO COD CIV DJI GEQ ERI SWZ ETH "
            "GAB "
            "GAM GHA GUI GBS KEN LES LBR LBA MAD MAW MLI MTN MRI MOZ NAM NIG RWA STP SEN SEY SLE SOM SSD SUD "
            "TAN "
            "TOG UGA ZAM ZIM" },
        { "Oceania", "AUS NZL FIJ PNG SAM TGA VAN SOL KIR FSM MHL NRU TUV COK ASA GUM" },
    };
    QHash<QString, QString> table;
    for (const auto& [region, codes] : regions) {
        // Exactly one space parts two codes, also where two literal pieces join. A doubled space
        // would enter an empty code, and an entry without a nation would then get a region.
        for (const QString& code : QString::fromLatin1(codes).split(QLatin1Char(' '))) {
            table.insert(code, QString::fromLatin1(region));
        }
    }
    return table;
}

} // namespace

QString regionForNation(const QString& nation)
{
    // Built on the first call and shared by later ones, so the splitting runs once.
    static const QHash<QString, QString> table = buildRegionTable();
    return table.value(nation);
}

} // namespace tarvex::historical
