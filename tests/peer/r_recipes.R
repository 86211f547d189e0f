# SPDX-License-Identifier: GPL-3.0-or-later
# Reading every file of cie in base R: the three exports of the window and
# the steps, and the program's own CSV files (grid-stats, trend,
# climatology). docs/r_recipes.md quotes these recipes; r_recipes.sh runs
# them on known files and checks known rows.
#
#   Rscript r_recipes.R DIR   (DIR holds the files r_recipes.sh wrote)

# ---- the recipes ---------------------------------------------------------

# The exports: a title line (its degree sign is the Latin-1 byte 0xB0), a
# header row, fields padded with blanks, "." for decimals, CR LF. read.csv2
# would take "," for the decimal point and read the doses as text: give
# sep and dec. Name the columns: the headers hold blanks and symbols.

# Monthly statistic (monthly-stat=FILE): months 1..12, then YEAR.
read_monthly_stat <- function(path, sep = ";") {
  read.table(path, sep = sep, dec = ".", skip = 2, strip.white = TRUE, fileEncoding = "latin1",
             col.names = c("month", "avg_monthly_sum", "avg_daily_sum", "min_daily_sum", "max_daily_sum"),
             colClasses = c("character", rep("numeric", 4)))
}

# Daily sums (daily-sums=FILE): one row per day.
read_daily_sums <- function(path, sep = ";") {
  read.table(path, sep = sep, dec = ".", skip = 2, strip.white = TRUE, fileEncoding = "latin1",
             col.names = c("year", "month", "day", "value"))
}

# Monthly sums (monthly-sums=FILE): its rows end with the separator, one
# field more than the header, so read.table would take the first column
# (the year, repeated) as row names and stop at the duplicates. Read it
# without its header and drop the empty last field.
read_monthly_sums <- function(path, sep = ";") {
  x <- read.table(path, sep = sep, dec = ".", skip = 2, strip.white = TRUE, fileEncoding = "latin1",
                  col.names = c("year", "month", "monthly_sum", "avg_daily_sum", "min_daily_sum",
                                "max_daily_sum", "empty"))
  x[, -7]
}

# The program's own files (grid-stats CSV, trend, climatology, region-stats,
# region-daily, compare): UTF-8, a first line "# ..." naming what the file
# holds and its rules, a snake_case header, an empty field for no value
# (read as NA), month 0 for the year. With --sep , use sep = ",".
read_cie_csv <- function(path, sep = ";") {
  read.table(path, sep = sep, dec = ".", header = TRUE, comment.char = "#", na.strings = "",
             fileEncoding = "UTF-8")
}

# ---- the checks ------------------------------------------------------------

args <- commandArgs(trailingOnly = TRUE)
dir <- args[1]
at <- function(name) file.path(dir, name)
# Doses are 32-bit floats: known values to 7 digits.
near <- function(x, y) isTRUE(all.equal(as.numeric(x), y, tolerance = 1e-6))
expect <- function(ok, what) if (!isTRUE(ok)) stop("FAIL: ", what, call. = FALSE)

stat <- read_monthly_stat(at("stat.csv"))
expect(nrow(stat) == 13 && stat$month[13] == "YEAR", "monthly-stat: 12 months and YEAR")
expect(near(stat$avg_monthly_sum[2], 29.9057), "monthly-stat: February's average monthly sum")
expect(near(stat$min_daily_sum[2], 1.0002) && near(stat$max_daily_sum[2], 1.1002), "monthly-stat: February's extremes")

daily <- read_daily_sums(at("daily.csv"))
expect(nrow(daily) == 731 && is.numeric(daily$value), "daily-sums: 731 numeric rows")
d <- daily[daily$year == 1960 & daily$month == 3 & daily$day == 15, ]
expect(nrow(d) == 1 && near(d$value, 1.0003), "daily-sums: 1960-03-15")

sums <- read_monthly_sums(at("monthly.csv"))
expect(nrow(sums) == 24 && ncol(sums) == 6, "monthly-sums: 24 rows of 6 columns")
s <- sums[sums$year == 1961 & sums$month == 2, ]
expect(near(s$monthly_sum, 30.8056) && near(s$avg_daily_sum, 1.1002), "monthly-sums: February 1961")

for (sep in c(";", ",")) {
  grid <- read_cie_csv(at(paste0("grid", if (sep == ";") "" else "_comma", ".csv")), sep)
  g <- grid[grid$lat == 48 & grid$lon == 16 & grid$month == 2, ]
  expect(nrow(grid) == 50 * 61 * 13 && near(g$avg_monthly_sum, 29.9057), paste("grid-stats with", sep))
}

trend <- read_cie_csv(at("trend.csv"))
t1 <- trend[trend$month == 1, ]
expect(t1$years == 10 && t1$kendall_s == 45, "trend: January's years and S")
expect(near(t1$mk_p, 2 / factorial(10)) && near(t1$sen_slope, 31) && near(t1$ls_slope, 31), "trend: January's p and slopes")
expect(is.na(trend$seasonal_kendall_p[1]) && !is.na(trend$seasonal_kendall_p[13]), "trend: seasonal p in month 0 only")

clim <- read_cie_csv(at("climatology.csv"))
c1 <- clim[clim$lat == 48 & clim$lon == 16 & clim$month == 1, ]
expect(c1$years == 10 && near(c1$mean_sum, 44.9531) && near(c1$mean_daily_dose, 1.4501), "climatology: January at 48 N 16 E")
expect(is.numeric(clim$mean_sum) && nrow(clim) == 50 * 61 * 13, "climatology: every cell, numbers")

cat("every recipe reads its file\n")
